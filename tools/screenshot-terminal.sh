#!/usr/bin/env bash
# Takes the picture of terminal mode for the README: the window on a real shell (bash through
# socat, as the window test has it) after a few commands, on a virtual screen (Xvfb), saved as
# docs/terminal-mode.png or the path given.
#   bash tools/screenshot-terminal.sh [out.png [build folder]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/terminal-mode.png}")
build=$(realpath -m "${2:-$top/build}")
"$top/tools/install-deps.sh" build ui test
[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" -j2 --target terminal_screenshot
HOME=/home/user QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/tests/ui/terminal_screenshot" "$out"

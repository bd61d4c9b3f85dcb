#!/usr/bin/env bash
# Takes the picture of the window showing an ESP-IDF-like coloured log (ANSI colours on) on a
# virtual screen (Xvfb), and saves it as docs/ansi-colours.png or the path given.
#   bash tools/screenshot-ansi-colours.sh [out.png [build folder]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/ansi-colours.png}")
build=$(realpath -m "${2:-$top/build}")
[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" -j4 --target ui_ansi_colours_picture
mkdir -p "$(dirname "$out")"
HOME=/home/user QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/tests/ui/ui_ansi_colours_picture" "$out"
echo "screenshot: $out"

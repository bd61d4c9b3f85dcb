#!/usr/bin/env bash
# Builds the terminal and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build ui
build="$top/build-run"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja -DTERMINAL_BUILD_TESTS=OFF -DTERMINAL_BUILD_BENCH=OFF
cmake --build "$build"
exec "$top/tools/start-terminal.sh" "$build/ui/serial-terminal" "$@"

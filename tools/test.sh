#!/usr/bin/env bash
# Builds and runs every test: the platform layer and the engine under AddressSanitizer with
# UndefinedBehaviorSanitizer and under ThreadSanitizer, then the whole program cross-built for
# Windows and run under Wine, then the whole program with every test in build/; the README's
# pictures of the window are taken anew from that build (docs/screenshot*.png: Chinese and
# English, at 100 % and 200 %); last the Debian
# package is installed and checked as a user gets it (needs root), and the Windows zip is
# checked in a fresh Wine prefix (its picture: docs/screenshot-windows.png).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build ui test
jobs=$(nproc)

run_suite() {  # folder, cmake options...
  local build="$top/$1"; shift
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja "$@"
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
}

run_suite build-asan -DTERMINAL_ENGINE_ONLY=ON -DTERMINAL_SANITIZE=address,undefined
run_suite build-tsan -DTERMINAL_ENGINE_ONLY=ON -DTERMINAL_SANITIZE=thread
"$top/tools/test-windows.sh"
run_suite build
"$top/tools/screenshot.sh" "$top/docs/screenshot.png" "$top/build"
SCREENSHOT_LANGUAGE=en "$top/tools/screenshot.sh" "$top/docs/screenshot-en.png" "$top/build"
QT_SCALE_FACTOR=2 "$top/tools/screenshot.sh" "$top/docs/screenshot-200.png" "$top/build"
SCREENSHOT_LANGUAGE=en QT_SCALE_FACTOR=2 "$top/tools/screenshot.sh" "$top/docs/screenshot-en-200.png" "$top/build"
"$top/tools/test-package.sh"
"$top/tools/test-package-windows.sh"

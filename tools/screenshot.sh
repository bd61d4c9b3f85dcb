#!/usr/bin/env bash
# Takes a picture of the terminal's window as a user first sees it, on a virtual screen
# (Xvfb), and saves it as docs/screenshot.png or the path given. tools/test.sh runs it after
# the tests, with the program it built, so that the README's picture follows the window.
#   bash tools/screenshot.sh [out.png [build folder]]
# QT_SCALE_FACTOR=2 in the environment takes the window as a 200 % screen shows it; the window
# speaks Chinese, or the language SCREENSHOT_LANGUAGE names (en: English), as a system in that
# language would have it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/screenshot.png}")
build=$(realpath -m "${2:-$top/build-run}")
"$top/tools/install-deps.sh" build ui
[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja -DTERMINAL_BUILD_TESTS=OFF -DTERMINAL_BUILD_BENCH=OFF
cmake --build "$build" -j2 --target serial-terminal
mkdir -p "$(dirname "$out")"

# Runs on the virtual screen: start the program, wait until its window is mapped and has
# painted itself (two pictures in a row alike), keep the last picture, end the program.
# The pictures carry no time stamps, so that an unchanged window gives the same file.
capture() {  # window id, output file, scratch folder
  local id=$1 out=$2 work=$3
  local plain=(-define png:exclude-chunks=date,time)
  import -window "$id" "${plain[@]}" "$work/a.png"
  for _ in $(seq 1 50); do
    sleep 0.2
    import -window "$id" "${plain[@]}" "$work/b.png"
    if cmp -s "$work/a.png" "$work/b.png"; then
      cp "$work/b.png" "$out"
      echo "screenshot: $out"
      return 0
    fi
    mv "$work/b.png" "$work/a.png"
  done
  echo "screenshot: the window kept changing" >&2
  return 1
}
inside_x() {  # program, output file
  local program=$1 out=$2 work id="" pid status=1
  work=$(mktemp -d)
  # The save folder shown is in the home folder: a neutral one, whoever takes the picture.
  HOME=/home/user XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" \
    XDG_CONFIG_HOME="$work/config" LANGUAGE="$language" LANG="$language.UTF-8" LC_ALL= "$program" &
  pid=$!
  for _ in $(seq 1 300); do
    id=$(xwininfo -root -children 2>/dev/null | awk '/: \("serial-terminal" / {print $1; exit}')
    if [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then break; fi
    id=""
    sleep 0.1
  done
  if [ -n "$id" ]; then
    capture "$id" "$out" "$work" && status=0
  else
    echo "screenshot: the window did not appear" >&2
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
  return "$status"
}
case "${SCREENSHOT_LANGUAGE:-zh}" in
  en) language=en_US ;;
  *) language=zh_CN ;;
esac
export language
# xvfb-run is a plain sh script, which drops exported functions: hand them over as text.
xvfb-run -a -s "-screen 0 2048x1536x24" \
  bash -c "$(declare -f capture inside_x)"'; inside_x "$@"' _ "$build/ui/serial-terminal" "$out"

#!/usr/bin/env bash
# Builds the Debian package, installs it as a user would, checks what it put on the machine and
# that the installed program starts and shows its window (on a virtual screen), then removes the
# package again, however the checks end. Needs root (it installs a package).
#   bash tools/test-package.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
id=org.serialterminal.SerialTerminal
program=/usr/bin/serial-terminal
"$top/tools/install-deps.sh" build ui package

bash "$top/tools/package.sh"
debs=("$top"/serial-terminal_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "test-package: expected one package in $top, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)

remove_package() {
  if dpkg-query -W -f='${Status}' serial-terminal 2>/dev/null | grep -q 'install ok installed'; then
    apt-get remove -y -qq serial-terminal >/dev/null
    echo "test-package: serial-terminal removed again"
  fi
}
trap remove_package EXIT

failures=0
passes=0
check() {  # what is checked, command...
  local what=$1; shift
  if "$@"; then
    echo "ok:   $what"
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

installs() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
}
# The version answers without a screen: no display, no platform chosen.
prints_version() {
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) || return 1
  [ "$out" = "serial-terminal $version" ] || { echo "  printed: $out"; return 1; }
}
# Starts the program on a virtual screen and waits until its window is mapped; the program
# must still be running then, and is ended.
window_appears() {
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" &
    pid=$!
    shown=1
    for _ in $(seq 1 300); do
      id=$(xwininfo -root -children 2>/dev/null | awk "/: \\(\"serial-terminal\" / {print \$1; exit}")
      if [ -n "$id" ] && xwininfo -id "$id" | grep -q "Map State: IsViewable"; then shown=0; break; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || shown=1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit "$shown"' _ "$program"
}
icons_installed() {
  local size file
  for size in 16 24 32 48 64 128 256; do
    file=/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(identify -format '%wx%h' "$file" 2>/dev/null)" = "${size}x${size}" ] ||
      { echo "  missing or not ${size}x${size}: $file"; return 1; }
  done
  file=/usr/share/icons/hicolor/scalable/apps/$id.svg
  grep -q '<svg' "$file" 2>/dev/null || { echo "  missing or no SVG: $file"; return 1; }
}

check "apt-get installs $(basename "$deb")" installs
check "$program is installed" test -x "$program"
check "serial-terminal --version prints \"serial-terminal $version\" without a screen" prints_version
check "the installed program shows its window under Xvfb" window_appears
check "the desktop entry is valid" desktop-file-validate "/usr/share/applications/$id.desktop"
check "the metainfo is valid" appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml"
check "the icons are installed in every size and as SVG" icons_installed
check "the manual page is installed" test -s /usr/share/man/man1/serial-terminal.1.gz

# The runner's summary, as a test program ends with its own.
summary() { echo "package: $passes passed, $failures failed"; }
if [ "$failures" -ne 0 ]; then
  echo "test-package: $failures check(s) failed" >&2
  trap 'remove_package; summary' EXIT
  exit 1
fi
echo "test-package: every check passed"
trap 'remove_package; summary' EXIT

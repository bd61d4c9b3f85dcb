#!/usr/bin/env bash
# Cross-builds the platform layer and the engine for Windows with MinGW-w64 (build-mingw/) and
# runs their tests under Wine, against a real serial line: a pseudo-terminal pair made by socat,
# one end mapped into Wine as a COM port, the other held by the tests as the device.
#
# The tests find the line in the environment:
#   TERMINAL_TEST_COM_PORT   the COM port that Wine maps onto one end (COM5)
#   TERMINAL_TEST_PEER_PATH  the Unix path of the other end (Windows programs open it on Z:)
#   TERMINAL_TEST_LINE_CUT   a Unix path; a test that creates this file has the relay between the
#                            ends ended (to the COM port, the device vanishes) and made anew on
#                            the same paths; the file is removed once the new pair is there
# Wine maps COM1 to the machine's first ttyS device by itself, so COM5 need not be the only port.
#
# TEST_WINDOWS_ONLY=regex runs only the tests whose names match (ctest -R), while working on them.
#
# Everything runs in a Wine prefix of its own (build-mingw/wineprefix), with one wineserver kept
# for the whole run; the wineserver and the relay are ended on every way out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build test windows

build="$top/build-mingw"
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DTERMINAL_ENGINE_ONLY=ON
cmake --build "$build" -j 2

# No windows on a desktop, no menu entries, no offers to install Mono or Gecko, no debug chatter.
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

line="$build/serial-line"
cut="$line/cut"
port=COM5
relay_pid=
cleanup() {
  set +e
  wineserver -k >/dev/null 2>&1
  if [ -n "$relay_pid" ]; then
    kill "$relay_pid" 2>/dev/null
    wait "$relay_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The relay: socat joins two pseudo-terminals, made anew whenever a test asks for a cut. Ending
# socat closes both masters, which is what a device that vanishes looks like from the port's end;
# socat alone cannot show it, as it keeps each slave open itself.
relay() {
  socat_pid=
  trap 'kill $socat_pid 2>/dev/null; wait $socat_pid 2>/dev/null; exit 0' TERM
  while :; do
    rm -f "$line/com" "$line/peer"
    socat -d -d "pty,raw,echo=0,link=$line/com" "pty,raw,echo=0,link=$line/peer" \
      2>>"$line/socat.log" &
    socat_pid=$!
    for _ in $(seq 100); do
      [ -e "$line/com" ] && [ -e "$line/peer" ] && break
      sleep 0.1
    done
    [ -e "$line/com" ] && [ -e "$line/peer" ] || exit 1
    rm -f "$cut"
    while kill -0 "$socat_pid" 2>/dev/null && [ ! -e "$cut" ]; do sleep 0.05; done
    kill "$socat_pid" 2>/dev/null
    wait "$socat_pid" 2>/dev/null || true
  done
}

wineserver -k >/dev/null 2>&1 || true  # one left over from an interrupted run
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows: making the Wine prefix (slow the first time)"
  wineboot --init >/dev/null 2>&1
fi

mkdir -p "$line"
rm -f "$line/com" "$line/peer" "$line/socat.log"
touch "$cut"  # the relay removes it once its first pair is there
relay &
relay_pid=$!
for _ in $(seq 100); do
  [ -e "$cut" ] || break
  kill -0 "$relay_pid" 2>/dev/null || break
  sleep 0.1
done
[ ! -e "$cut" ] && kill -0 "$relay_pid" 2>/dev/null || {
  echo "test-windows: socat made no pseudo-terminal pair:" >&2
  cat "$line/socat.log" >&2
  exit 1
}

# Wine reads its port mapping when its server starts: map the port, then start the server anew
# and keep it for the whole run. It stays in this script's session: a server in a session of its
# own would take the first pseudo-terminal it opens as its controlling terminal, and a cut would
# then hang it up.
wine reg add 'HKLM\Software\Wine\Ports' /v "$port" /t REG_SZ /d "$line/com" /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wineserver -f -p &
# Wine's desktop (which every window needs) is started by the first program that asks for it;
# ask once here, so that tests starting side by side do not race to start it.
wine rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 || true
wine reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' 2>/dev/null | tr -d '\r' | grep -qw "$port" || {
  echo "test-windows: Wine does not list $port after mapping it to $line/com" >&2
  exit 1
}

export TERMINAL_TEST_COM_PORT="$port" TERMINAL_TEST_PEER_PATH="$line/peer" TERMINAL_TEST_LINE_CUT="$cut"
ctest --test-dir "$build" --output-on-failure -j 2 ${TEST_WINDOWS_ONLY:+-R "$TEST_WINDOWS_ONLY"}

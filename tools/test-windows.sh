#!/usr/bin/env bash
# Cross-builds the whole program for Windows with MinGW-w64 (build-mingw/), against Qt, libvterm
# and Lua built for MinGW from Debian's source (tools/build-qt-mingw.sh, tools/build-vterm-mingw.sh,
# tools/build-lua-mingw.sh; each built once into a cache folder), and runs every test that builds
# there under Wine, against a real serial line: a pseudo-terminal pair made by socat, one end
# mapped into Wine as a COM port, the other held by the tests as the device.
# The window's tests run on the offscreen platform, as on Linux; one of them also starts the real
# window (the windows platform plugin) on an X server of its own (Xvfb).
#
# The tests find the line in the environment:
#   TERMINAL_TEST_COM_PORT   the COM port that Wine maps onto one end (COM5)
#   TERMINAL_TEST_PEER_PATH  the Unix path of the other end (Windows programs open it on Z:)
#   TERMINAL_TEST_COM_PATH   the Unix path of the COM port's end, for a program of the host that
#                            serves the line in the COM port's place (ser2net, for network ports)
#   TERMINAL_TEST_LINE_CUT   a Unix path; a test that creates this file has the relay between the
#                            ends ended (to the COM port, the device vanishes) and made anew on
#                            the same paths; the file is removed once the new pair is there
# Wine maps COM1 to the machine's first ttyS device by itself, so COM5 need not be the only port.
#
# TEST_WINDOWS_ONLY=regex runs only the tests whose names match (ctest -R), while working on them.
# Arguments, when given, are a command run in the same set-up instead of the tests, e.g. the
# receive bench on the real window:
#   tools/test-windows.sh env WINEQT_QPA_PLATFORM=windows wine build-mingw/bench/receive_window.exe 20 3 burst
#
# Everything runs in a Wine prefix of its own (build-mingw/wineprefix), with one wineserver kept
# for the whole run; the wineserver and the relay are ended on every way out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build ui test windows

qt=$("$top/tools/build-qt-mingw.sh")
vterm=$("$top/tools/build-vterm-mingw.sh")
lua=$("$top/tools/build-lua-mingw.sh")
build="$top/build-mingw"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DTERMINAL_QT_PREFIX="$qt" -DTERMINAL_VTERM_PREFIX="$vterm" -DTERMINAL_LUA_PREFIX="$lua" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake"
elif ! grep -q "^TERMINAL_VTERM_PREFIX:.*=$vterm\$" "$build/CMakeCache.txt" ||
  ! grep -q "^TERMINAL_LUA_PREFIX:.*=$lua\$" "$build/CMakeCache.txt"; then
  # A build folder made before the libraries were needed learns where they are.
  cmake "$build" -DTERMINAL_VTERM_PREFIX="$vterm" -DTERMINAL_LUA_PREFIX="$lua" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"

# The code-page test runs in the zh_CN locale, from which Wine takes code page 936.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo "test-windows: making the zh_CN.UTF-8 locale"
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

# No windows on the user's desktop, no menu entries, no offers to install Mono or Gecko, no debug
# chatter. Wine's windows go to an X server of the run's own (the window test needs one).
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY
# The programs load Qt's DLLs from the Qt folder (on Wine's drive Z:, the Unix root); Qt finds
# its plugins from there too.
export WINEPATH="Z:${qt//\//\\}\\bin"

line="$build/serial-line"
cut="$line/cut"
port=COM5
relay_pid=
xvfb_pid=
cleanup() {
  set +e
  wineserver -k >/dev/null 2>&1
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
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

# The X server: Xvfb picks a free display number and tells it on a descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$build/xvfb-display" 2>"$build/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$build/xvfb-display" ] && break
  sleep 0.1
done
[ -s "$build/xvfb-display" ] || {
  echo "test-windows: Xvfb did not start:" >&2
  cat "$build/xvfb.log" >&2
  exit 1
}
export DISPLAY=":$(head -n1 "$build/xvfb-display")"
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
export TERMINAL_TEST_COM_PATH="$line/com"
if [ $# -gt 0 ]; then
  "$@"
else
  ctest --test-dir "$build" --output-on-failure -j 2 ${TEST_WINDOWS_ONLY:+-R "$TEST_WINDOWS_ONLY"}
fi

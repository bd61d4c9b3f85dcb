#!/usr/bin/env bash
# Makes the Windows zip (tools/package-windows.sh) and checks it as a Windows user gets it:
# unpacked into a fresh folder and a fresh Wine prefix (nothing of the build on the way), on an
# X server of its own, it starts and shows its window; its picture is saved as
# docs/screenshot-windows.png; and, played through the keyboard as a user would, it opens COM5
# (one end of a pseudo-terminal pair that this script maps there), receives "ping" from the
# device at the other end (captured to a file in its save folder, C:\COMRec\) and sends "pong"
# (a quick send, Ctrl+1, from a settings file laid down before the start).
#   bash tools/test-package-windows.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build ui windows
bash "$top/tools/package-windows.sh"
zips=("$top"/serial-terminal-*-win64.zip)
if [ ${#zips[@]} -ne 1 ] || [ ! -f "${zips[0]}" ]; then
  echo "test-package-windows: expected one zip in $top, found: ${zips[*]}" >&2
  exit 1
fi
zip=${zips[0]}
name=$(basename "$zip" .zip)

work=$(mktemp -d)
program_pid= relay_pid= xvfb_pid=
cleanup() {
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  for pid in $relay_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
passes=0
check() {  # what is checked, command...
  local what=$1
  shift
  if "$@"; then
    echo "ok:   $what"
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}
finish() {
  echo "test-package-windows: $passes passed, $failures failed"
  [ "$failures" -eq 0 ]
  exit
}

(cd "$work" && cmake -E tar xf "$zip")
folder="$work/$name"
check "the zip holds the program, Qt and the windows platform plugin" \
  test -f "$folder/serial-terminal.exe" -a -f "$folder/Qt6Widgets.dll" -a -f "$folder/platforms/qwindows.dll"

# The X server, picking a free display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY WINEPATH

# The device: a pseudo-terminal pair; Wine opens one end as COM5, this script plays the other.
socat -d -d "pty,raw,echo=0,link=$work/com" "pty,raw,echo=0,link=$work/device" 2>"$work/socat.log" &
relay_pid=$!
for _ in $(seq 100); do
  [ -e "$work/com" ] && [ -e "$work/device" ] && break
  sleep 0.1
done

export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineboot --init >/dev/null 2>&1
# COM5 is the pair's end (Wine lists the machine's own serial devices as COM1 to COM4 beside it).
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$work/com" /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w
# The user's quick sends, as the program keeps them.
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/serial-terminal"
mkdir -p "$settings"
printf '[send]\nquick="text\\tpong\\tpong"\n[window]\nlanguage=zh\n' >"$settings/settings.ini"

(cd "$folder" && exec wine serial-terminal.exe >"$work/program.log" 2>&1) &
program_pid=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name '串口' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
check "the program starts and shows its window" test -n "$window"
[ -n "$window" ] || finish

# The picture: taken once two in a row are alike (the window has painted itself).
picture() {  # [file in docs/]
  local plain=(-define png:exclude-chunks=date,time) out="$top/docs/${1:-screenshot-windows.png}"
  import -window "$window" "${plain[@]}" "$work/a.png"
  for _ in $(seq 1 50); do
    sleep 0.3
    import -window "$window" "${plain[@]}" "$work/b.png"
    if cmp -s "$work/a.png" "$work/b.png"; then
      cp "$work/b.png" "$out"
      return 0
    fi
    mv "$work/b.png" "$work/a.png"
  done
  return 1
}
check "its picture is taken (docs/screenshot-windows.png)" picture

# The user: the open button has the focus at start. Tab to the port box, End picks its last
# port (COM5), Shift+Tab goes back to the button, Space opens the port.
exec 5<>"$work/device"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
for key in Tab End shift+Tab space; do
  xdotool key --window "$window" "$key"
  sleep 0.3
done
sleep 2
xdotool key --window "$window" ctrl+shift+l  # capture what arrives to a file
sleep 1
printf 'ping' >&5
sleep 2
xdotool key --window "$window" ctrl+shift+k
captured() {
  local file
  for file in "$WINEPREFIX"/drive_c/COMRec/Cap*.bin; do
    [ -f "$file" ] && grep -q ping "$file" && return 0
  done
  return 1
}
check "it opens COM5 and receives \"ping\" (captured in C:\\COMRec\\)" captured
xdotool key --window "$window" ctrl+1
answer=$(timeout 10 head -c 4 <&5 || true)
check "it sends \"pong\" (quick send Ctrl+1)" test "$answer" = pong

# English, when chosen: the same program started anew with the choice kept in its settings.
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null || true
wineserver -w
sed -i 's/^language=zh/language=en/' "$settings/settings.ini"
(cd "$folder" && exec wine serial-terminal.exe >"$work/program-en.log" 2>&1) &
program_pid=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name 'Serial Debugger' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
check "with English chosen, its window speaks English" test -n "$window"
[ -n "$window" ] && check "its English picture is taken (docs/screenshot-windows-en.png)" \
  picture screenshot-windows-en.png
finish

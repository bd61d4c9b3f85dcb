#!/usr/bin/env bash
# Makes the Windows zip, serial-terminal-<version>-win64.zip in this folder: a folder a Windows
# user unzips anywhere and runs serial-terminal.exe from. It holds the program (a Release build of
# its own, build-windows-package/), the Qt DLLs it loads and the plugins Qt loads for it (the
# windows platform, the Windows styles, the image formats of the window's pictures). Debian has
# no windeployqt for MinGW, so this script does its job: it follows the DLLs each file imports and
# fails when one is neither in the folder nor part of Windows (Wine's system folder stands for
# Windows' own). MinGW's runtime is linked into every file, so none of its DLLs is needed.
#   bash tools/package-windows.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build ui windows
qt=$("$top/tools/build-qt-mingw.sh")
vterm=$("$top/tools/build-vterm-mingw.sh")  # linked statically: no DLL to ship
lua=$("$top/tools/build-lua-mingw.sh")  # linked statically: nothing of it travels in the zip
build="$top/build-windows-package"
triple=x86_64-w64-mingw32

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DTERMINAL_QT_PREFIX="$qt" \
  -DTERMINAL_VTERM_PREFIX="$vterm" -DTERMINAL_LUA_PREFIX="$lua" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
  -DTERMINAL_BUILD_TESTS=OFF -DTERMINAL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target serial-terminal

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="serial-terminal-$version-win64"
folder="$build/$name"
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/ui/serial-terminal.exe" "$folder/"
cp "$qt"/bin/Qt6Core.dll "$qt"/bin/Qt6Gui.dll "$qt"/bin/Qt6Widgets.dll "$folder/"
# Qt looks for its plugins in folders beside the program as well as in its own tree.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll; do
  [ -f "$qt/plugins/$plugin" ] || continue
  mkdir -p "$folder/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$folder/$plugin"
done
[ -f "$folder/platforms/qwindows.dll" ] || {
  echo "package-windows: Qt has no windows platform plugin in $qt/plugins" >&2
  exit 1
}
find "$folder" -name '*.exe' -o -name '*.dll' | xargs "$triple-strip" --strip-unneeded

# Every DLL a file imports must be in the folder or be one of Windows' own.
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$WINEPREFIX/system.reg" ] || DISPLAY= wineboot --init >/dev/null 2>&1
system32="$WINEPREFIX/drive_c/windows/system32"
missing=0
while read -r file; do
  for dll in $("$triple-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    lower=${dll,,}
    if [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] || [ -e "$system32/$lower" ] ||
      [[ $lower == api-ms-win-* ]]; then
      continue
    fi
    echo "package-windows: $(basename "$file") needs $dll, which is not in the zip" >&2
    missing=1
  done
done < <(find "$folder" -name '*.exe' -o -name '*.dll')
[ "$missing" -eq 0 ] || exit 1

rm -f "$top/$name.zip"
(cd "$build" && cmake -E tar cf "$top/$name.zip" --format=zip "$name")
echo "package-windows: $top/$name.zip ($(du -h "$top/$name.zip" | cut -f1); unpacked $(du -sh "$folder" | cut -f1))"

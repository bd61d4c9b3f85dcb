#!/usr/bin/env bash
# Makes the Debian package, serial-terminal_<version>_amd64.deb in this folder, from a Release
# build of its own (build-package/), once the desktop entry, the metainfo and the manual page
# that go in it pass their checks.
#   bash tools/package.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build ui package
build="$top/build-package"
id=org.serialterminal.SerialTerminal

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTERMINAL_BUILD_TESTS=OFF -DTERMINAL_BUILD_BENCH=OFF -DTERMINAL_PACKAGE=ON
cmake --build "$build" -j "$(nproc)"

desktop-file-validate "$top/packaging/$id.desktop"
appstreamcli validate --no-net "$build/packaging/$id.metainfo.xml"
# groff tells of a mistake in the page only by a warning; the page is read as man reads it on a
# terminal (UTF-8), where the menus' Chinese names have their glyphs.
warnings=$(groff -man -Tutf8 -ww -z -K utf8 "$build/packaging/serial-terminal.1" 2>&1)
if [ -n "$warnings" ]; then
  echo "package: the manual page has mistakes:" >&2
  echo "$warnings" >&2
  exit 1
fi

rm -f "$build"/serial-terminal_*.deb
(cd "$build" && cpack -G DEB)
rm -f "$top"/serial-terminal_*.deb
mv "$build"/serial-terminal_*.deb "$top/"
echo "package: $(ls "$top"/serial-terminal_*.deb)"

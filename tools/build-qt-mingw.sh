#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test, the windows and offscreen platform plugins and the
# Windows styles) for 64-bit Windows with Debian's MinGW-w64, from Debian's own qt6-base source
# package, the same version as the machine's qt6-base-dev, whose tools (moc, rcc, uic) serve as
# the host tools of the cross build. Debian ships no Qt for MinGW, so this is how the window gets
# built for Windows here.
#
#   tools/build-qt-mingw.sh          prints the folder Qt is installed in (builds it when missing)
#
# The result goes into a cache folder outside the checkout, keyed by the version, and is reused
# while it is there: /var/cache/serial-terminal/qt-<version>-mingw-w64 (SERIAL_TERMINAL_CACHE
# moves the parent folder). A build that was broken off goes on where it stopped.
#
# The source comes through a private apt configuration (its own source list and package lists in
# the work folder), so the machine's own apt sources stay untouched. Our few changes to Qt's
# source are the patch files in tools/qt-mingw/, each saying why at its top.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/debian-source.sh
source "$here/debian-source.sh"
top=$(cd "$here/.." && pwd)
"$here/install-deps.sh" build ui windows qt-mingw >&2

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)  # such as 6.4.2+dfsg-10
qt_version=${version%%+*}
qt_version=${qt_version%%-*}
cache_root=${SERIAL_TERMINAL_CACHE:-/var/cache/serial-terminal}
prefix="$cache_root/qt-$qt_version-mingw-w64"
work="$cache_root/work-qt-$qt_version"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say() { echo "build-qt-mingw: $*" >&2; }
started=$(date +%s)
mkdir -p "$work"

# 1. The source, as Debian ships it (with Debian's own patches applied by dpkg-source).
source_dir="$work/qtbase"
if [ ! -f "$source_dir/.unpacked" ]; then
  say "fetching qt6-base $version's source"
  unpack_debian_source qt6-base "$version" "$work" "$source_dir"
  for fix in "$here"/qt-mingw/*.patch; do
    say "applying $(basename "$fix")"
    patch -d "$source_dir" -p1 --forward <"$fix" >&2
  done
  touch "$source_dir/.unpacked"
fi

# 2. Configure: only what the window needs. MinGW's runtime (libgcc, libstdc++, winpthread) is
# linked statically into every DLL and plugin, as into our programs (cmake/mingw-w64.cmake), so
# none of MinGW's DLLs needs to travel with the program. (Qt's own static_runtime feature is for
# static Qt builds only.) Without Direct2D, Qt 6.4's windows plugin still asks Gui for the
# DirectWrite 3 font database, which Gui builds only with Direct2D: DirectWrite 3 goes off too
# (the plugin's default font database is GDI's in any case).
build_dir="$work/build"
if [ ! -f "$build_dir/build.ninja" ]; then
  say "configuring for x86_64-w64-mingw32"
  rm -rf "$build_dir"
  host_cmake_dir=/usr/lib/$(gcc -dumpmachine)/cmake
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS=-static -DCMAKE_MODULE_LINKER_FLAGS=-static \
    -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_sql_odbc=OFF -DFEATURE_sql_sqlite=OFF >"$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
  }
fi

# 3. Build and install. Ninja goes on from where an earlier run stopped.
say "building (about half an hour from scratch on two cores)"
cmake --build "$build_dir" -j "$(nproc)" >"$work/build.log" 2>&1 || {
  tail -40 "$work/build.log" >&2
  exit 1
}
cmake --install "$build_dir" >"$work/install.log" 2>&1 || {
  tail -40 "$work/install.log" >&2
  exit 1
}
touch "$prefix/.complete"
say "Qt $qt_version for MinGW-w64 is in $prefix ($(du -sh "$prefix" | cut -f1), $(($(date +%s) - started)) s)"
echo "$prefix"

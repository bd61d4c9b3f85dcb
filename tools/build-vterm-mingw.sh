#!/usr/bin/env bash
# Builds libvterm (terminal mode's emulator) as a static library for 64-bit Windows with Debian's
# MinGW-w64, from Debian's own libvterm source package, the same version as the machine's
# libvterm-dev. Debian ships no libvterm for MinGW; it is plain C, so its objects are compiled
# with the cross compiler and put in one archive, as its Makefile would (without libtool).
#
#   tools/build-vterm-mingw.sh       prints the folder libvterm is installed in (builds it when missing)
#
# The result goes into a cache folder outside the checkout, keyed by the version, and is reused
# while it is there: /var/cache/serial-terminal/libvterm-<version>-mingw-w64 (SERIAL_TERMINAL_CACHE
# moves the parent folder), with include/ and lib/libvterm.a. The source comes through a private
# apt configuration, so the machine's own apt sources stay untouched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/debian-source.sh
source "$here/debian-source.sh"
"$here/install-deps.sh" build ui windows vterm-mingw >&2

version=$(dpkg-query -W -f='${Version}' libvterm-dev)  # such as 0.1.4-1
upstream=${version%%-*}
cache_root=${SERIAL_TERMINAL_CACHE:-/var/cache/serial-terminal}
prefix="$cache_root/libvterm-$upstream-mingw-w64"
work="$cache_root/work-libvterm-$upstream"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say() { echo "build-vterm-mingw: $*" >&2; }
mkdir -p "$work"

# 1. The source, as Debian ships it (with Debian's own patches applied by dpkg-source).
source_dir="$work/libvterm"
if [ ! -f "$source_dir/.unpacked" ]; then
  say "fetching libvterm $version's source"
  unpack_debian_source libvterm "$version" "$work" "$source_dir"
  touch "$source_dir/.unpacked"
fi

# 2. The encoding tables that the source ships only as .tbl files made as the Makefile makes
# them (the release tarballs carry them made), then every source file compiled and archived.
say "building for x86_64-w64-mingw32"
build_dir="$work/build"
rm -rf "$build_dir"
mkdir -p "$build_dir"
shopt -s nullglob
for table in "$source_dir"/src/encoding/*.tbl; do
  [ -f "${table%.tbl}.inc" ] || perl -CSD "$source_dir/tbl2inc_c.pl" "$table" >"${table%.tbl}.inc"
done
shopt -u nullglob
for file in "$source_dir"/src/*.c; do
  x86_64-w64-mingw32-gcc-posix -std=c99 -O2 -w -I"$source_dir/include" \
    -c "$file" -o "$build_dir/$(basename "${file%.c}").o"
done
x86_64-w64-mingw32-ar rcs "$build_dir/libvterm.a" "$build_dir"/*.o

rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
cp "$source_dir"/include/vterm.h "$source_dir"/include/vterm_keycodes.h "$prefix/include/"
cp "$build_dir/libvterm.a" "$prefix/lib/"
touch "$prefix/.complete"
say "libvterm $upstream for MinGW-w64 is in $prefix"
echo "$prefix"

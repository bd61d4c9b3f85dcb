#!/usr/bin/env bash
# Builds Lua for 64-bit Windows with Debian's MinGW-w64, from Debian's own lua5.4 source package,
# the same version as the machine's liblua5.4-dev, as a static library with its headers. Debian
# ships no Lua for MinGW, so this is how the window's scripts get their Lua on Windows.
#
#   tools/build-lua-mingw.sh          prints the folder Lua is installed in (builds it when missing)
#
# The result goes into a cache folder outside the checkout, keyed by the version, and is reused
# while it is there: /var/cache/serial-terminal/lua-<version>-mingw-w64 (SERIAL_TERMINAL_CACHE
# moves the parent folder), with include/ and lib/liblua5.4.a. The source comes through a private
# apt configuration (its own source list and package lists in the work folder), so the machine's
# own apt sources stay untouched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/debian-source.sh
source "$here/debian-source.sh"
"$here/install-deps.sh" build ui windows lua-mingw >&2

version=$(dpkg-query -W -f='${Version}' liblua5.4-dev)  # such as 5.4.4-3+deb12u1
lua_version=${version%%-*}
cache_root=${SERIAL_TERMINAL_CACHE:-/var/cache/serial-terminal}
prefix="$cache_root/lua-$lua_version-mingw-w64"
work="$cache_root/work-lua-$lua_version"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say() { echo "build-lua-mingw: $*" >&2; }
mkdir -p "$work"

# 1. The source, as Debian ships it (with Debian's own patches applied by dpkg-source).
source_dir="$work/lua"
if [ ! -f "$source_dir/.unpacked" ]; then
  say "fetching lua5.4 $version's source"
  unpack_debian_source lua5.4 "$version" "$work" "$source_dir"
  touch "$source_dir/.unpacked"
fi

# 2. The library: every .c of src/ but the two programs (lua.c, the interpreter; luac.c, the
# compiler), compiled as C for Windows (luaconf.h picks LUA_USE_WINDOWS by itself) into one
# static archive. Nothing of MinGW's runtime is linked here; the program links it statically.
say "compiling for x86_64-w64-mingw32"
cc=x86_64-w64-mingw32-gcc-posix
objects="$work/objects"
rm -rf "$objects" "$prefix"
mkdir -p "$objects" "$prefix/include" "$prefix/lib"
for source in "$source_dir"/src/*.c; do
  case "$(basename "$source")" in lua.c | luac.c) continue ;; esac
  "$cc" -O2 -std=gnu99 -Wall -c "$source" -o "$objects/$(basename "$source" .c).o"
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/liblua5.4.a" "$objects"/*.o
for header in lua.h luaconf.h lualib.h lauxlib.h lua.hpp; do
  cp "$source_dir/src/$header" "$prefix/include/"
done
touch "$prefix/.complete"
say "Lua $lua_version for MinGW-w64 is in $prefix"
echo "$prefix"

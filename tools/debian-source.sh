# Sourced by the tools/build-*-mingw.sh scripts: fetches a Debian source package through a
# private apt configuration (its own source list and package lists under the work folder, so
# the machine's own apt sources stay untouched) and unpacks it with Debian's own patches
# applied by dpkg-source.
#   unpack_debian_source PACKAGE VERSION WORK DESTINATION
# The destination is made anew; the caller marks it done once its own steps are over.
unpack_debian_source() {
  local package=$1 version=$2 work=$3 destination=$4
  local apt_dir="$work/apt"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$work/download"
  cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
  local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  apt-get "${apt_options[@]}" update -qq >&2
  (cd "$work/download" && apt-get "${apt_options[@]}" source --download-only -qq "$package=$version" >&2)
  rm -rf "$destination"
  dpkg-source -x "$work/download/${package}_"*.dsc "$destination" >&2
}

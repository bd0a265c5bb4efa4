#!/bin/sh
# Unpacks the Debian source packages the web build compiles for WebAssembly (zlib and libpng)
# into DIR, as DIR/zlib and DIR/libpng. apt-get source runs on a private list of Debian's source
# archives kept in DIR/apt, so the machine's own apt setup is not touched; nothing else comes
# from the network. Done once: a DIR that holds them is left as it is. (The OPL3 emulator came
# the same way, once, from adplug's source package: third_party/nuked-opl3.)
set -eu
dir=${1:?usage: web-sources.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[ -d "$dir/zlib" ] && [ -d "$dir/libpng" ] && exit 0

apt="$dir/apt"
mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$dir/unpacked"
: >"$apt/empty.list"
# The machine's Debian archives, as source archives (deb822 or one-line form).
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n 's/^Types:.*deb.*/Types: deb-src/; p' "$f" && echo
  done
} | awk 'BEGIN { RS = ""; ORS = "\n\n" } !/security/' \
  >"$apt/parts/debian-src.sources"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list | grep -v security \
    >"$apt/parts/debian-src.list" || true
fi
set -- -o Dir::Etc::SourceList="$apt/empty.list" -o Dir::Etc::SourceParts="$apt/parts" \
  -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1
apt-get "$@" -q update
cd "$dir/unpacked"
apt-get "$@" -q source zlib libpng1.6
ln -sfn "$dir/unpacked/$(ls -d zlib-*/ | head -n 1)" "$dir/zlib"
ln -sfn "$dir/unpacked/$(ls -d libpng1.6-*/ | head -n 1)" "$dir/libpng"

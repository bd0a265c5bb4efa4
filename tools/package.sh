#!/bin/sh
# Builds the Debian package: a Release tree in build-package/ and, from it, cpack's
# build-package/tidewolf_VERSION_ARCH.deb, checked (tools/check-package.sh) before its name is
# printed. Install it with: apt install ./build-package/tidewolf_*.deb
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTIDEWOLF_TESTS=OFF -DTIDEWOLF_BENCH=OFF \
  >/dev/null
cmake --build build-package -j "$(nproc)"
(cd build-package && rm -f tidewolf_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build-package/tidewolf_*.deb)
sh tools/check-package.sh "$deb"
echo "$deb"

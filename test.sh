#!/bin/sh
# Installs what is missing, builds a strict sanitized tree (build-test/) and runs every test.
set -eu
cd "$(dirname "$0")"
sh tools/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTIDEWOLF_STRICT=ON -DTIDEWOLF_SANITIZE=ON \
  >/dev/null
cmake --build build-test -j "$(nproc)"
cd build-test
ctest --output-on-failure -j "$(nproc)" --timeout 300

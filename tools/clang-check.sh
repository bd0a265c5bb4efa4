#!/bin/sh
# Builds everything with clang (the game, the tools, the tests, the benchmarks) into build-clang/
# under the strict warnings, and runs the tests: the tree stays clean for both compilers.
# JOBS sets the parallel jobs of the build and the tests (the number of cores by default).
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh clang
jobs=${JOBS:-$(nproc)}
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DTIDEWOLF_STRICT=ON >/dev/null
cmake --build build-clang -j "$jobs"
cd build-clang
ctest --output-on-failure -j "$jobs" --timeout 300

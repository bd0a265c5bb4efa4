#!/bin/sh
# Installs what is missing, builds the game (Release, into build/) and starts it.
set -eu
cd "$(dirname "$0")"
sh tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTIDEWOLF_TESTS=OFF -DTIDEWOLF_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
exec build/tidewolf "$@"

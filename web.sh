#!/bin/sh
# Builds the game as a web page into build-web/site/ and serves it on 127.0.0.1 (the address is
# printed). Installs what is missing (Emscripten and what its build needs) first.
#   ./web.sh              build and serve on http://127.0.0.1:8642/
#   ./web.sh --port N     serve on port N instead (or TIDEWOLF_PORT=N ./web.sh)
#   ./web.sh --build      build only
# The port stays the same from one run to the next: the browser keeps the saved quest for the
# page's address, port included.
set -eu
cd "$(dirname "$0")"
sh tools/install-deps.sh web
root=$(pwd)
out="$root/build-web"
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

# What the native build generates (font, FM bank, data files) and the headless program.
cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DTIDEWOLF_TESTS=OFF -DTIDEWOLF_BENCH=OFF \
  >/dev/null
cmake --build "$out/native" -j "$jobs" --target tidewolf tidewolf_icon

sh tools/web-sources.sh "$out/sources"

# Debian's Emscripten runs its JavaScript optimizer with Debian's own node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S web -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DTW_NATIVE_BUILD="$out/native" \
  -DTW_SOURCES="$out/sources" -DTW_SITE="$out/site" >/dev/null
cmake --build "$out/wasm" -j "$jobs"
echo "web.sh: the page is in $out/site"

[ "${1:-}" = "--build" ] && exit 0
exec node tools/web-serve.js "$out/site" "$@"

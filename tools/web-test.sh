#!/bin/sh
# The web page's test in a real browser (headless Chromium from Debian): builds the page and the
# native program (./web.sh --build), then runs tools/web-test.js against them. Prints one line a
# check, the renderer's CPU figure, the page's file sizes, and "N passed, M failed".
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh web-test
./web.sh --build
site=build-web/site
for f in index.wasm index.js index.data index.html; do
  echo "figure: $f is $(wc -c <"$site/$f") bytes"
done
exec node tools/web-test.js "$site" build-web/native/tidewolf build-web/native/data tests/web

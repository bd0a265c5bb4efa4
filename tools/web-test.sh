#!/bin/sh
# The web page's test in real browsers (Chromium and Firefox ESR from Debian, headless and once in
# a window on a virtual X display, driven by Puppeteer from npm, pinned in
# tools/package-lock.json): builds the page and the native program
# (./web.sh --build), installs Puppeteer with npm ci, then runs tools/web-test.js against them.
# Prints one line a check, the CPU figures, the page's file sizes, and "N passed, M failed".
#   TIDEWOLF_BROWSERS="chromium"   only one browser (the default: "chromium firefox")
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh web-test
./web.sh --build
# puppeteer-core downloads no browser; the test uses Debian's.
command -v npm >/dev/null 2>&1 || { echo "web-test.sh: npm is needed (it comes with Node.js)" >&2; exit 1; }
(cd tools && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
site=build-web/site
for f in index.wasm index.js index.data index.html; do
  echo "figure: $f is $(wc -c <"$site/$f") bytes ($(gzip -9c "$site/$f" | wc -c) gzipped)"
done
exec node tools/web-test.js "$site" build-web/native/tidewolf build-web/native/data tests/web

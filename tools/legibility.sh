#!/bin/sh
# Measures how well every text of the game reads and every mark shows: plays the headless game
# of a build tree to each screen, reads each text line of its screenshots with tesseract and
# computes the contrast of texts and marks (tools/legibility.py says how). Prints a line a text
# and a mark, and exits 1 when any misses its measure.
#   tools/legibility.sh [BUILD_DIR] [--markdown] [--pictures DIR] [--shots DIR] [--keep DIR]
# BUILD_DIR (default build/) must hold a built tidewolf and its data/. Needs python3, a C
# compiler, tesseract with its English data and ImageMagick's convert (for --pictures):
# tools/install-deps.sh legibility installs them.
set -eu
cd "$(dirname "$0")/.."
build=build
case "${1:-}" in
  ""|-*) ;;
  *) build=$1; shift ;;
esac
if [ ! -x "$build/tidewolf" ] || [ ! -d "$build/data" ]; then
  echo "legibility.sh: no built game in $build/ (cmake -S . -B $build && cmake --build $build)" >&2
  exit 2
fi
for tool in python3 cc tesseract convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "legibility.sh: $tool is missing (tools/install-deps.sh legibility)" >&2
    exit 2
  fi
done
exec python3 tools/legibility.py "$build" "$@"

#!/bin/sh
# Installs the Debian packages Tidewolf needs to build and test, when any is missing.
# An optional set adds what more a build needs: "web" the web page (Emscripten, and dpkg-dev to
# unpack the Debian sources it compiles), "web-test" also the browsers its test drives
# (Chromium and Firefox ESR) and the virtual display and keys of its check in a window, "clang" clang with libFuzzer and its sanitizer runtimes
# (tools/clang-check.sh, tools/fuzz.sh), "legibility" the reader and picture tools of
# tools/legibility.sh, "package" what the Debian package's build and its checks need
# (tools/package.sh).
set -eu

PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libadplug-dev libfluidsynth-dev"
case "${1:-}" in
  "") ;;
  web) PACKAGES="$PACKAGES emscripten nodejs dpkg-dev" ;;
  web-test) PACKAGES="$PACKAGES emscripten nodejs dpkg-dev chromium firefox-esr xvfb xdotool" ;;
  clang) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
  legibility) PACKAGES="$PACKAGES python3 tesseract-ocr tesseract-ocr-eng imagemagick" ;;
  package) PACKAGES="$PACKAGES dpkg-dev desktop-file-utils appstream" ;;
  *) echo "install-deps.sh: unknown set '$1' (web, web-test, clang, legibility, package)" >&2; exit 2 ;;
esac

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Please install the missing packages as root:" >&2
  echo "  apt-get update && apt-get install -y$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! $SUDO apt-get install -y -q $missing; then
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q $missing || {
    echo "Could not install the packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y$missing" >&2
    exit 1
  }
fi

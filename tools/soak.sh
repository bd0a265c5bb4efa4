#!/bin/sh
# The monkey soak in the strict sanitized build (build-test/, as ./test.sh builds it): the game
# played at random for an hour of its clock, or SECONDS, once as it is and once with the
# submarine invulnerable, side by side. Prints both reports; exit code 0 when both pass.
#   tools/soak.sh [SECONDS] [SEED]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-3600}
seed=${2:-1}
sh tools/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTIDEWOLF_STRICT=ON -DTIDEWOLF_SANITIZE=ON \
  >/dev/null
cmake --build build-test -j 4 --target tidewolf_soak >/dev/null
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build-test/tidewolf_soak --seconds "$seconds" --seed "$seed" >"$out/off" 2>&1 &
off=$!
build-test/tidewolf_soak --seconds "$seconds" --seed "$((seed + 1))" --invulnerable \
  >"$out/on" 2>&1 &
on=$!
status=0
wait "$off" || status=1
wait "$on" || status=1
cat "$out/off" "$out/on"
exit "$status"

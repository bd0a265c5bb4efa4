#!/bin/sh
# Builds the fuzz targets of fuzz/ (clang with libFuzzer, AddressSanitizer and UBSan) into
# build-fuzz/, runs them all at once for SECONDS each (30 by default), and prints per target the
# executions made and what it found. Exits with 1 when any target found something.
#
# Each target starts from the game's own built files, the corpus kept in fuzz/corpus/TARGET/ and
# what its earlier runs found (build-fuzz/fuzzing/TARGET/corpus/). A finding is kept as
# build-fuzz/fuzzing/TARGET/findings/crash-... (or leak-, timeout-, oom-); replay it with
#   build-fuzz/TARGET_fuzz FILE
# JOBS sets the build's parallel jobs (the number of cores by default); FUZZ_RUNS, when set, ends
# a target after that many executions even before its time is up.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: tools/fuzz.sh [seconds]" >&2; exit 2 ;;
esac

sh tools/install-deps.sh clang
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIDEWOLF_FUZZ=ON -DTIDEWOLF_STRICT=ON -DTIDEWOLF_TESTS=OFF -DTIDEWOLF_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}"

# The built data files each target starts from.
seeds_of() {
  case "$1" in
    saved_quest) echo "game.vq!" ;;
    map) echo "map.bmp" ;;
    picture_records) echo "sub-all.v#q" ;;
    title) echo "sub.v~q" ;;
    font) echo "basefont.dat" ;;
    help) echo "help.vq!" ;;
    song | sequencer) echo "subsong.sng seasong.sng iraq.sng" ;;
  esac
}

# A map's or a help text's cost grows with its bytes, all drawn; a few kilobytes reach every path
# of their readers.
max_len_of() {
  case "$1" in
    map) echo "-max_len=1024" ;;
    help) echo "-max_len=1024" ;;
  esac
}

targets=$(for source in fuzz/*_fuzz.cpp; do basename "$source" _fuzz.cpp; done)
for target in $targets; do
  work=build-fuzz/fuzzing/$target
  rm -rf "$work/seeds" "$work/tmp" "$work/findings" "$work/log"
  mkdir -p "$work/corpus" "$work/seeds" "$work/tmp" "$work/findings"
  for file in $(seeds_of "$target"); do cp "build-fuzz/data/$file" "$work/seeds/"; done
  dict=""
  [ -f "fuzz/$target.dict" ] && dict="-dict=fuzz/$target.dict"
  # shellcheck disable=SC2086
  TMPDIR="$work/tmp" "build-fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
    $(max_len_of "$target") ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -print_final_stats=1 -artifact_prefix="$work/findings/" $dict \
    "$work/corpus" "fuzz/corpus/$target" "$work/seeds" >"$work/log" 2>&1 &
done
echo "Fuzzing $(echo $targets | wc -w) targets for $seconds s each..."
wait || true

found=0
printf '%-16s %14s  %s\n' target executions findings
for target in $targets; do
  work=build-fuzz/fuzzing/$target
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$work/log" | tail -n 1 | tr -d '#')
  findings=$(find "$work/findings" -type f | sort)
  if [ -n "$findings" ]; then
    found=1
    printf '%-16s %14s  %s\n' "$target" "${runs:-?}" "$(echo "$findings" | wc -l) (log: $work/log)"
    echo "$findings" | sed 's/^/    /'
  else
    printf '%-16s %14s  %s\n' "$target" "${runs:-?}" none
  fi
  rm -rf "$work/tmp"
done
exit "$found"

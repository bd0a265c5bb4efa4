#!/bin/bash
# The window program's CPU while the intro's tune plays, next to the same intro in silence (its
# song files taken away). Runs under Xvfb when no display is given.
#   bench/window_cpu.sh [BUILD_DIR]     (default build-bench; needs its tidewolf and data/)
# Prints, for each case, the share of one core over seconds 0.5 to 4.5 of the intro: the whole
# program, its main thread and its audio thread.
set -eu
build=$(cd "${1:-build-bench}" && pwd)
work=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:97
  sleep 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ticks=$(getconf CLK_TCK)

measure() {  # folder, label
  (cd "$1" && exec "$build/tidewolf" 2>/dev/null) &
  local pid=$!
  sleep 0.5
  local t0 m0 a0 t1 m1 a1
  t0=$(awk '{print $14+$15}' /proc/$pid/stat)
  m0=$(awk '{print $14+$15}' /proc/$pid/task/$pid/stat)
  a0=$(for t in /proc/$pid/task/*; do grep -q SDLAudio $t/comm && awk '{print $14+$15}' $t/stat; done | head -1)
  sleep 4
  t1=$(awk '{print $14+$15}' /proc/$pid/stat)
  m1=$(awk '{print $14+$15}' /proc/$pid/task/$pid/stat)
  a1=$(for t in /proc/$pid/task/*; do grep -q SDLAudio $t/comm && awk '{print $14+$15}' $t/stat; done | head -1)
  kill $pid
  wait $pid 2>/dev/null || true
  awk -v l="$2" -v t=$((t1 - t0)) -v m=$((m1 - m0)) -v a=$(( ${a1:-0} - ${a0:-0} )) -v hz="$ticks" \
    'BEGIN { printf "%-8s whole %5.1f%%  main thread %5.1f%%  audio thread %5.1f%%\n", l,
             100 * t / (4 * hz), 100 * m / (4 * hz), 100 * a / (4 * hz) }'
}

mkdir -p "$work/music" "$work/silence"
cp "$build"/data/* "$work/music/"
cp "$build"/data/* "$work/silence/"
rm "$work"/silence/*.sng
for round in 1 2 3; do
  measure "$work/music" "tune"
  measure "$work/silence" "silence"
done

#!/bin/bash
# The window program's CPU while it waits: at the title, in the voyage with its tune playing,
# and on the periscope screen (redrawn every second), played through with xdotool under Xvfb.
#   bench/window_idle.sh [BUILD_DIR]     (default build-bench; needs its tidewolf and data/)
# Prints, for each screen, the share of one core over 10 s: the whole program, its main thread
# and its audio thread; then the program's peak memory. Each screen's F12 screenshot is kept in
# the work folder it prints, to see that the screen was the one measured.
set -eu
build=$(cd "${1:-build-bench}" && pwd)
work=$(mktemp -d)
trap 'kill "${game:-0}" "${xvfb:-0}" 2>/dev/null || true' EXIT
Xvfb :96 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:96
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
sleep 1
cp "$build"/data/* "$work/"
(cd "$work" && exec "$build/tidewolf" --seed 7 --record "$work/session.script" >/dev/null 2>&1) &
game=$!
sleep 2
window=$(xdotool search --sync --name '^Tidewolf$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
ticks=$(getconf CLK_TCK)

point() { xdotool mousemove $((X + $1 * WIDTH / 320)) $((Y + $2 * HEIGHT / 200)); }
click() { point "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }
thread() { for t in /proc/$game/task/*; do grep -q "$1" "$t/comm" && awk '{print $14+$15}' "$t/stat"; done | head -1; }
measure() {  # label
  local w0 m0 a0 w1 m1 a1
  w0=$(awk '{print $14+$15}' /proc/$game/stat); m0=$(awk '{print $14+$15}' /proc/$game/task/$game/stat)
  a0=$(thread SDLAudio || echo 0)
  sleep 10
  w1=$(awk '{print $14+$15}' /proc/$game/stat); m1=$(awk '{print $14+$15}' /proc/$game/task/$game/stat)
  a1=$(thread SDLAudio || echo 0)
  awk -v l="$1" -v w=$((w1 - w0)) -v m=$((m1 - m0)) -v a=$(( ${a1:-0} - ${a0:-0} )) -v hz="$ticks" \
    'BEGIN { printf "%-10s whole %4.1f%%  main thread %4.1f%%  audio thread %4.1f%%\n", l,
             100 * w / (10 * hz), 100 * m / (10 * hz), 100 * a / (10 * hz) }'
  xdotool key F12
}

sleep 5; xdotool key Return; sleep 3          # the credits, then the title
measure title
click 160 124; sleep 2                         # Begin new quest: the briefing
for _ in $(seq 1 110); do xdotool key a; sleep 0.5; done
sleep 2
measure voyage
for _ in $(seq 1 70); do xdotool key Left; sleep 0.2; xdotool key Right; sleep 0.2; done
sleep 3                                        # the fleet met: the control room
click 150 60; sleep 3                          # the periscope
measure periscope
grep VmHWM /proc/$game/status
echo "screenshots and the session's recording: $work"

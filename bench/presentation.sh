#!/usr/bin/env bash
# Presentation: the off-screen frame buffer with its scaled copy to the window, against drawing
# straight into the window (the platform layer's path for drivers without frame buffer objects),
# windowed at 640 × 480 and fullscreen on a 1920 × 1080 screen. Each pair draws the same frames
# (the whole timeline at 2 frames per timeline second, 61 frames) under callgrind, whose
# instruction counts repeat exactly; the difference per frame is what the presentation costs.
# Processor-time differences of a fraction of a millisecond drown in a shared machine's noise.
#   bench/presentation.sh          (about 10 minutes per pair on 2 cores)
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 demo_probe
bench_need valgrind

out=$(mktemp -d)
frames_instructions() {  # the instructions of the frames of one run: LABEL PROBE-OPTIONS...
  local label=$1
  shift
  valgrind --tool=callgrind --log-file="$out/$label.log" --callgrind-out-file="$out/$label.%p" \
    "$build/demo_probe" frames --fps 2 "$@" >/dev/null 2>"$out/$label.txt"
  # The probe dumps the frames alone into the first part of its profile.
  awk '/^totals:/ { print $2 }' "$(ls "$out/$label".*.1 | head -1)"
}
for screen in windowed fullscreen; do
  flag=
  [ "$screen" = fullscreen ] && flag=--fullscreen
  buffered=$(frames_instructions "$screen-buffered" $flag)
  direct=$(frames_instructions "$screen-direct" $flag --direct)
  frames=$(awk '/whole run/ && / CPU / { print $4; exit }' "$out/$screen-buffered.txt")
  awk -v screen="$screen" -v a="$buffered" -v b="$direct" -v n="$((frames + 1))" 'BEGIN {
    printf "%s: %d frames; with the frame buffer %.1f M instructions a frame, straight into the window %.1f M\n",
           screen, n, a / n / 1e6, b / n / 1e6
    printf "%s: presentation %.1f M instructions a frame = %.1f%% of the frame\n", screen, (a - b) / n / 1e6, 100 * (a - b) / a
  }'
done
echo "(target at 640 x 480 windowed: at most 5%; profiles kept in $out)"

#!/usr/bin/env bash
# Presentation: the off-screen frame buffer with its scaled copy to the window, against drawing
# straight into the window (the platform layer's path for drivers without frame buffer objects),
# windowed at 640 × 480 and fullscreen on a 1920 × 1080 screen.
#  1. present_bench: one frame shown through our platform layer, nothing drawn but a clear; the
#     difference is the copy itself (processor time of the process, medians of 5 repetitions).
#  2. with --production: the production's own frames both ways under callgrind (the whole
#     timeline at 2 frames per timeline second, 61 frames), whose instruction counts repeat
#     exactly; the difference is what the design costs the real frame, copy included.
#   bench/presentation.sh                 (1 minute)
#   bench/presentation.sh --production    (and about 10 minutes per screen on 2 cores)
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 present_bench demo_probe

echo "== showing one frame (present_bench)"
"$build/present_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 |
  grep -E '^Benchmark|_median'

[ "${1:-}" = --production ] || exit 0
bench_need valgrind
# Configure again, so that the probe finds valgrind's header and marks its frames for callgrind.
cmake "$build" >/dev/null && cmake --build "$build" --target demo_probe -j "$(nproc)" >/dev/null
out=$(mktemp -d)
frames_instructions() {  # the frames' instructions, in all and without LLVM: LABEL PROBE-OPTIONS...
  local label=$1
  shift
  valgrind --tool=callgrind --log-file="$out/$label.log" --callgrind-out-file="$out/$label.%p" \
    "$build/demo_probe" frames --fps 2 "$@" >/dev/null 2>"$out/$label.txt"
  # The probe dumps the frames alone into the first part of its profile. LLVM's share (compiling
  # the driver's code) moves from run to run with Mesa's on-disk cache, so it is also left out.
  awk '/^c?ob=/ { split($1, key, "="); if ($0 ~ /libLLVM/) llvmIds[key[2]] = 1; if (key[1] == "ob") llvm = llvmIds[key[2]]; next }
       /^calls=/ { skip = 1; next }
       /^[0-9+*-]/ { if (skip) { skip = 0; next } all += $2; if (!llvm) rest += $2 }
       END { printf "%.0f %.0f\n", all, rest }' "$(ls "$out/$label".*.1 | head -1)"
}
echo "== the production's frames (callgrind)"
for screen in windowed fullscreen; do
  flag=
  [ "$screen" = fullscreen ] && flag=--fullscreen
  read -r buffered bufferedRest < <(frames_instructions "$screen-buffered" $flag)
  read -r direct directRest < <(frames_instructions "$screen-direct" $flag --direct)
  awk -v screen="$screen" -v a="$buffered" -v b="$direct" -v ar="$bufferedRest" -v br="$directRest" -v n=61 'BEGIN {
    printf "%s: with the frame buffer %.1f M instructions a frame, straight into the window %.1f M: the design costs %+.1f%% of the frame, %+.1f%% without LLVM compiling\n",
           screen, a / n / 1e6, b / n / 1e6, 100 * (a - b) / a, 100 * (ar - br) / ar
  }'
done
echo "(profiles kept in $out)"

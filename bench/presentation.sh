#!/usr/bin/env bash
# Presentation: the off-screen frame buffer with its scaled copy to the window, against drawing
# straight into the window (the platform layer's path for drivers without frame buffer objects),
# windowed at 640 × 480 and fullscreen on a 1920 × 1080 screen. Each pair runs the same frames;
# the difference of their median frame times is what the presentation costs.
#   bench/presentation.sh [SECONDS]    timeline seconds to run (default 30)
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 demo_probe
seconds=${1:-30}

median_cpu() {  # the CPU median of a stretch of the probe's report
  awk -v stretch="$1" -F'median' '$0 ~ stretch && / CPU / { split($2, a, " "); print a[1] }'
}
for screen in windowed fullscreen; do
  flag=
  [ "$screen" = fullscreen ] && flag=--fullscreen
  buffered=$("$build/demo_probe" frames $flag --until "$seconds" 2>&1 >/dev/null)
  direct=$("$build/demo_probe" frames $flag --direct --until "$seconds" 2>&1 >/dev/null)
  echo "== $screen"
  echo "$buffered" | grep -E 'frames\s+(whole|steady)'
  echo "-- drawing straight into the window:"
  echo "$direct" | grep -E 'frames\s+(whole|steady)'
  for stretch in "quad grid" "flyby"; do
    a=$(echo "$buffered" | median_cpu "$stretch")
    b=$(echo "$direct" | median_cpu "$stretch")
    [ -n "$a" ] && [ -n "$b" ] && awk -v s="$stretch" -v a="$a" -v b="$b" -v w="$screen" 'BEGIN {
      printf "presentation, %s, %s: %.3f ms of a %.3f ms frame (CPU medians) = %.1f%% (target at 640 x 480 windowed: at most 5%%)\n",
             w, s, a - b, a, 100 * (a - b) / a }'
  done
done

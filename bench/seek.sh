#!/usr/bin/env bash
# The transport's seeks at 640 × 480 under Mesa's software renderer, and demo-capture's moments:
#  1. seek_bench: seeks to a table of moments in the demo system (target: each under 1 s), and a
#     frame's cost while playing: a frame only advanced, a snapshot's copy, against a drawn frame;
#  2. demo-capture --at T against --at 1 for moments through the production (target: at most 3
#     times as long for any T), best of three runs each.
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 seek_bench demo-capture

echo "== seeks in the demo system"
"$build/seek_bench" 2>&1 >/dev/null

echo "== demo-capture --at T, best of 3 (seconds)"
out=$(mktemp -d)
best_of_three() {
  local best=
  for _ in 1 2 3; do
    local start end took
    start=$(date +%s.%N)
    "$build/demo-capture" --at "$1" "$out/at.png" >/dev/null 2>&1
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
  done
  echo "$best"
}
one=$(best_of_three 1)
printf 'at  1 s: %.2f\n' "$one"
for at in 10 19.5 26 30; do
  took=$(best_of_three "$at")
  printf 'at %2s s: %.2f (%.1f times --at 1)\n' "$at" "$took" "$(echo "$took / $one" | bc -l)"
done
rm -rf "$out"

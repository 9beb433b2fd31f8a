#!/usr/bin/env bash
# Frame cost over the whole 30-second timeline at 640 × 480 under Mesa's software renderer:
#  1. windowed and fullscreen, the production on a driven clock (60 frames per timeline second,
#     drawn as fast as they go): frames per second, median and 99th percentile frame time, on the
#     wall clock and in processor time; heap allocations in 1000 frames, by the library that made
#     them; the heap over the run;
#  2. under callgrind, the whole timeline at 10 frames per second: the instructions of the frames
#     by who ran them, our own code against the OpenGL driver.
#   bench/frames.sh            both (the callgrind part takes 10 to 20 minutes)
#   bench/frames.sh --quick    only the first
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 demo_probe

echo "== windowed"
"$build/demo_probe" frames 2>&1 >/dev/null
echo "== fullscreen (the 640 x 480 frame scaled to the 1920 x 1080 screen)"
"$build/demo_probe" frames --fullscreen 2>&1 >/dev/null

[ "${1:-}" = --quick ] && exit 0
bench_need valgrind
# Configure again, so that the probe finds valgrind's header and marks its frames for callgrind.
cmake "$build" >/dev/null && cmake --build "$build" --target demo_probe -j "$(nproc)" >/dev/null
echo "== instructions of the frames by who ran them (callgrind, windowed, whole timeline at 10 fps)"
out=$(mktemp -d)
valgrind --tool=callgrind --log-file="$out/valgrind.log" --callgrind-out-file="$out/callgrind.%p" \
  "$build/demo_probe" frames --fps 10 >/dev/null 2>"$out/probe.txt"
grep '^frames' "$out/probe.txt" | head -1
# The probe dumps the frames alone into the first part of its profile.
profile=$(ls "$out"/callgrind.*.1 | head -1)
awk -v ours=demo_probe -f "$root/bench/callgrindShare.awk" "$profile"
echo "(target: our code at most 3%; profile kept in $profile)"

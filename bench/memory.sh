#!/usr/bin/env bash
# Memory of a full run: the peak resident set, the heap of the whole process over the run and the
# part our own code holds (demo_probe keeps count of it), then heaptrack's view of a run of the
# demo itself (the probe's own allocation counter would hide the allocations from heaptrack).
#   bench/memory.sh
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 demo_probe demo
bench_need heaptrack heaptrack_print

echo "== the whole timeline, windowed, 60 frames per timeline second"
"$build/demo_probe" frames 2>&1 >/dev/null | grep -E '^(heap|memory)'
echo "   (target: our own heap at most 1.5 x 6.03 MiB = 9.05 MiB: the largest picture, flyby.jpg"
echo "    1024 x 2048 x 3 bytes, plus the 256 x 32 x 4 bolt buffer; no growth over the run)"

echo "== heaptrack, a full run of the demo (fullscreen, 30 seconds on the real clock)"
out=$(mktemp -d)
heaptrack -o "$out/heaptrack" "$build/demo" >/dev/null 2>"$out/heaptrack.log" || true
data=
for file in "$out"/heaptrack*.zst "$out"/heaptrack*.gz; do [ -f "$file" ] && data=$file; done
[ -n "$data" ] || { echo "heaptrack wrote nothing:" >&2; cat "$out/heaptrack.log" >&2; exit 1; }
heaptrack_print -f "$data" --print-peaks 1 --peak-limit 8 --sub-peak-limit 0 --print-allocators 0 \
  --print-temporary 0 --print-leaks 0 2>/dev/null > "$out/report.txt"
grep -E '^(peak heap memory consumption|peak RSS|total memory leaked|calls to allocation functions)' "$out/report.txt"
echo "-- who held the heap at its peak (heaptrack merges by the allocating library's code):"
awk '/peak memory consumed over/ { amount = $1 } /^  in / && amount { print "   " amount "\t" $2; amount = "" }' "$out/report.txt"
echo "(heaptrack data kept in $data)"

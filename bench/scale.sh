#!/usr/bin/env bash
# The render scale's cost under Mesa's software renderer, fullscreen on a 1920 × 1080 screen:
#  1. frames per second over the whole timeline (10 frames per timeline second, driven clock) at
#     scales 1, 2 and 3, as a ratio to scale 1 against the ideal of the pixel count (1 / N²);
#  2. the start-up to the first frame with --scale auto (2.25 here, so the larger pictures) against
#     scale 1: wall clock, processor time and peak memory (resident), medians of RUNS runs started
#     alternately, and each as a ratio to scale 1.
#   bench/scale.sh [RUNS]      (default 10)
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 demo_probe
runs=${1:-10}

echo "== frames, fullscreen, whole timeline at 10 frames per timeline second"
echo "(fps of the wall clock and of the processor time; 'to scale 1': that fps over scale 1's; ideal: 1 / N²)"
printf '%-6s %9s %9s %11s %11s %7s\n' scale "fps wall" "fps CPU" "wall to 1" "CPU to 1" ideal
for scale in 1 2 3; do
  read -r wall cpu < <("$build/demo_probe" frames --fullscreen --fps 10 --scale $scale 2>&1 >/dev/null |
    awk -F'\t' '$2 ~ /^whole run/ && match($2, /[0-9.]+ fps/) { fps[$2 ~ / wall / ? 1 : 2] = substr($2, RSTART, RLENGTH - 4) }
                END { print fps[1], fps[2] }')
  [ "$scale" = 1 ] && { wall1=$wall; cpu1=$cpu; }
  awk -v s=$scale -v w="$wall" -v c="$cpu" -v w1="$wall1" -v c1="$cpu1" \
    'BEGIN { printf "%-6s %9s %9s %11.2f %11.2f %7.2f\n", s, w, c, w / w1, c / c1, 1 / (s * s) }'
done

echo "== start-up to the first frame, medians of $runs runs each, milliseconds"
out=$(mktemp -d)
for _ in $(seq "$runs"); do
  for scale in 1 auto; do
    /usr/bin/time -a -o "$out/$scale" -f '%e %U %S %M' "$build/demo_probe" startup --scale $scale >/dev/null 2>&1
  done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-6s %10s %10s %10s %10s %10s %10s\n' scale wall CPU "peak MiB" "wall to 1" "CPU to 1" "peak to 1"
for scale in 1 auto; do
  wall=$(awk '{ print $1 * 1000 }' "$out/$scale" | median)
  cpu=$(awk '{ print ($2 + $3) * 1000 }' "$out/$scale" | median)
  peak=$(awk '{ print $4 / 1024 }' "$out/$scale" | median)
  [ "$scale" = 1 ] && { wall1=$wall; cpu1=$cpu; peak1=$peak; }
  awk -v s=$scale -v w="$wall" -v c="$cpu" -v p="$peak" -v w1="$wall1" -v c1="$cpu1" -v p1="$peak1" \
    'BEGIN { printf "%-6s %10.0f %10.0f %10.1f %10.2f %10.2f %10.2f\n", s, w, c, p, w / w1, c / c1, p / p1 }'
done
rm -rf "$out"

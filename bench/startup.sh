#!/usr/bin/env bash
# Start-up, from process start to the first frame presented, by phase, against its floor.
#   bench/startup.sh [RUNS]      (default 10 runs of each program; medians are printed)
source "$(dirname "$0")/common.sh"
bench_setup 1920x1080 demo_probe startup_floor startup_bench
"$build/startup_bench" --runs "${1:-10}" "$build/demo_probe" "$build/startup_floor"

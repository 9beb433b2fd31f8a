#!/usr/bin/env bash
# Shaders through the gl module: a frame of LANTERN's three passes through the framework against
# the same shaders in a bare OpenGL program, and the time from a saved shader to the frame that
# shows it (gl_bench; processor time of the process, medians of 5 repetitions). About 1 minute.
#   bench/gl.sh
source "$(dirname "$0")/common.sh"
bench_setup 1280x1024 gl_bench

"$build/gl_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 |
  grep -E '^Benchmark|_median'

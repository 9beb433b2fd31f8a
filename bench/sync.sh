#!/usr/bin/env bash
# What reading sync tracks costs a frame, and that it allocates nothing (Google Benchmark).
#   bench/sync.sh [BENCHMARK OPTIONS]
source "$(dirname "$0")/common.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then "$root/scripts/setup" --tests >&2; fi
cmake --build "$build" --target sync_bench -j "$(nproc)" >&2
cd "$root"
"$build/sync_bench" "$@"

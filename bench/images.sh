#!/usr/bin/env bash
# The image readers against stb_image on pictures of the production's sizes (Google Benchmark).
#   bench/images.sh [BENCHMARK OPTIONS]     such as --benchmark_filter=Jpeg
source "$(dirname "$0")/common.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then "$root/scripts/setup" --tests >&2; fi
cmake --build "$build" --target image_bench -j "$(nproc)" >&2
cd "$root"
"$build/image_bench" "$@"

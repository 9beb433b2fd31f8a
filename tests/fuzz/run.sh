#!/usr/bin/env bash
# Builds one fuzz target with clang and the sanitizers and runs it, then merges what it found
# into the committed seed corpus (only inputs that add coverage are kept).
#   tests/fuzz/run.sh TARGET SECONDS       TARGET: bmp, tga, jpeg, png, obj or sync
# Build folder: $FUZZ_BUILD_DIR, default build-fuzz/. The grown corpus stays in
# <build>/fuzz-corpus/TARGET between runs; crashes land in <build>/fuzz-artifacts/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=${1:?usage: run.sh TARGET SECONDS}
seconds=${2:?usage: run.sh TARGET SECONDS}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
corpus=$root/tests/fuzz/corpus/$target

# Two fuzzers may start at once: one build at a time in the shared folder.
mkdir -p "$build"
(
  flock 9
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDEMO_FUZZ=ON -DDEMO_BENCH=OFF
  fi
  cmake --build "$build" --target "${target}_fuzz" -j 2
) 9>"$build/build.lock"

grown=$build/fuzz-corpus/$target
artifacts=$build/fuzz-artifacts/$target
mkdir -p "$grown" "$artifacts" "$corpus"
# Tight memory limits, so that an input that makes a reader allocate far more than its size
# warrants is a finding (libFuzzer's defaults let a gigabyte pass as normal).
limits=(-malloc_limit_mb=128 -rss_limit_mb=512)
options=(-close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts/" "${limits[@]}")
[ -f "$root/tests/fuzz/$target.dict" ] && options+=(-dict="$root/tests/fuzz/$target.dict")

cd "$root"
status=0
"$build/fuzz/${target}_fuzz" "${options[@]}" -max_total_time="$seconds" "$grown" "$corpus" || status=$?
# Adds to the committed corpus only the grown inputs that reach something new.
"$build/fuzz/${target}_fuzz" -close_fd_mask=2 "${limits[@]}" -merge=1 "$corpus" "$grown"
exit $status

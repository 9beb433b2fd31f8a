# Sourced by the benchmark scripts: builds what they need into build/ (DEMO_BUILD to use another
# folder), starts a virtual X server of a known size with Mesa's software renderer, and moves to
# the repository root, where the production's data/ lives.
#   bench_setup SCREEN TARGET...     SCREEN such as 1920x1080
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DEMO_BUILD:-$root/build}

bench_setup() {
  local screen=$1
  shift
  if [ ! -f "$build/CMakeCache.txt" ]; then
    "$root/scripts/setup" --tests >&2
  fi
  cmake --build "$build" --target "$@" -j "$(nproc)" >&2

  # Our own X server, so that fullscreen means the same screen size on every machine.
  . "$root/scripts/virtualDisplay.sh"
  start_virtual_display "$screen"
  export LIBGL_ALWAYS_SOFTWARE=1
  export SDL_AUDIODRIVER=dummy  # no sound device here; the mixer still decodes and mixes
  cd "$root"
}

# Fails with a hint when a tool the benchmark needs is missing.
bench_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed: sudo apt-get install $tool" >&2; exit 1; }
  done
}

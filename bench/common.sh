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
  local number
  for number in $(seq 140 180); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
  done
  Xvfb ":$number" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  bench_xvfb=$!
  trap 'kill $bench_xvfb 2>/dev/null' EXIT
  export DISPLAY=":$number"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "the virtual X server did not start" >&2; exit 1; }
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

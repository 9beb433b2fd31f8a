# Sourced by the benchmark scripts: builds what they need into build/ (DEMO_BUILD to use another
# folder), starts a virtual X server of a known size with Mesa's software renderer, and moves to
# the repository root, where the production's data/ lives.
#   bench_setup SCREEN TARGET...     SCREEN such as 1920x1080
#   bench_demo_window PID            the demo's window, once shown
#   bench_title_rate WINDOW          the median frame rate its title shows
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

# Prints the id of the demo's window once it shows; fails if the program PID ends first.
bench_demo_window() {
  local window
  until window=$(xdotool search --onlyvisible --name '^\(demo\) -- ' 2>/dev/null | head -n 1) && [ -n "$window" ]; do
    kill -0 "$1" 2>/dev/null || { echo "the program ended before its window showed" >&2; return 1; }
    sleep 0.02
  done
  echo "$window"
}

# Prints the median of the frame rate the window's title shows (the demo system writes the last
# frame's rate there), read five times a second from 3 s to 27 s after the call.
bench_title_rate() {
  sleep 3
  for _ in $(seq 120); do
    xdotool getwindowname "$1" 2>/dev/null | sed -n 's/.*\[fps: *\([0-9.]*\)\]$/\1/p'
    sleep 0.2
  done | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }'
}

#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, on the same virtual screen, windowed at
# 640 × 480, in turns (Linux, then Windows, RUNS times): start-up, from the process's start to its
# window shown, and the frame rate, the median of the rate the window's title shows (the demo
# system writes the last frame's rate there), read five times a second from 3 s to 27 s of the
# production. The Windows build is the archive of `scripts/release windows`, unpacked, in a Wine
# prefix of its own made first (and started once, as its first start pays for Wine's services).
#   bench/wine.sh [RUNS]      (default 3)
source "$(dirname "$0")/common.sh"
bench_need wine unzip xdotool
bench_setup 1920x1080 demo
runs=${1:-3}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
archive=$root/dist/kelvador-$version-windows-x64.zip
[ -f "$archive" ] || { echo "no $archive: scripts/release windows makes it" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'wineserver --kill 2>/dev/null; kill $virtual_display_pid 2>/dev/null; rm -rf "$work"' EXIT
unzip -q "$archive" -d "$work"
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
wineserver --wait

# measure NAME PROGRAM... : runs the program windowed from the current folder; prints its start-up
# in seconds and the median frame rate.
measure() {
  local name=$1 pid window started shown rates
  shift
  started=$(date +%s.%N)
  "$@" --windowed >/dev/null 2>&1 &
  pid=$!
  window=$(bench_demo_window "$pid")
  shown=$(date +%s.%N)
  rates=$(bench_title_rate "$window")
  xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
  sleep 1
  kill "$pid" 2>/dev/null || true  # ended by Escape already, as a rule
  wait "$pid" 2>/dev/null || true
  printf '%-8s start-up %5.2f s   frame rate %6.1f fps (median)\n' "$name" "$(echo "$shown - $started" | bc)" "$rates"
}

echo "== windowed 640 x 480 on a 1920 x 1080 Xvfb, llvmpipe, $runs rounds"
measure wine-warm wine "$work/kelvador/kelvador.exe" >/dev/null  # Wine's first start
for _ in $(seq "$runs"); do
  measure linux "$build/demo"
  (cd "$work/kelvador" && measure windows wine ./kelvador.exe)
done

#!/usr/bin/env bash
# The web page against the Linux build, both on a CPU renderer (the page on chromium's
# SwiftShader, the program on Mesa's llvmpipe under Xvfb), at 640 × 480, in turns, RUNS times:
# the frame rate, the median of the rate the title shows from 3 s to 27 s (the demo system writes
# the last frame's rate there); for the page also the time from the click to its first frame;
# and the page's size, gzip-compressed as a web server sends it. The page is the archive of
# `scripts/release web`, unpacked by its test's first step (tests/web/release.sh).
#   bench/web.sh [RUNS]      (default 3)
source "$(dirname "$0")/common.sh"
bench_need xdotool node
bench_setup 1920x1080 demo
runs=${1:-3}
DEMO_BUILD_DIR=$build bash "$root/tests/web/release.sh" >/dev/null
site=$build/web/kelvador-web
modules=$(cat "$build/web/node_modules.path")

# sizes PAGE HTML: what a viewer of the page loads, gzip -9 (its HTML, page.js, PAGE.js, .wasm, .data).
sizes() {
  local page=$1 html=$2 total=0 file size
  echo "== $html's files, gzip -9"
  for file in "$html" page.js "$page.js" "$page.wasm" "$page.data"; do
    size=$(gzip -9 -c "$site/$file" | wc -c)
    total=$((total + size))
    printf '%-14s %9d bytes  %9d compressed\n' "$file" "$(stat -c %s "$site/$file")" "$size"
  done
  printf '%-14s %9s        %9d compressed\n' total "" "$total"
}
sizes kelvador index.html
sizes lantern lantern.html

# linux: the program windowed; prints the median frame rate.
linux() {
  local pid window rates
  "$build/demo" --windowed >/dev/null 2>&1 &
  pid=$!
  window=$(bench_demo_window "$pid")
  rates=$(bench_title_rate "$window")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printf 'linux    frame rate %6.1f fps (median)\n' "$rates"
}

echo "== 640 x 480: Linux windowed on Xvfb with llvmpipe; the page in headless chromium with SwiftShader, $runs rounds"
for _ in $(seq "$runs"); do
  linux
  NODE_MODULES=$modules node "$root/bench/webPage.mjs" "$site" 1
done

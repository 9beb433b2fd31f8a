# Sourced by the test command and the benchmarks: starts a virtual X server (Xvfb) of the given
# screen size on the first free display number, exports DISPLAY, and stops the server when the
# calling script exits.
#   start_virtual_display SCREEN      SCREEN such as 1280x1024
start_virtual_display() {
  local number
  for number in $(seq 90 180); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
  done
  Xvfb ":$number" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  virtual_display_pid=$!
  trap 'kill $virtual_display_pid 2>/dev/null' EXIT
  export DISPLAY=":$number"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "the virtual X server did not start" >&2; exit 1; }
}

# Sourced by the test command and the benchmarks: a display for the tests that stays put while
# they run. An X server resets when its last client goes and drops whoever connects meanwhile,
# and between two tests there may be no client at all: a test that connects then fails at random
# ("cannot open the display"). So the server we start never resets, and one we are given is
# held by a client of ours for as long as the calling script runs.
#   start_virtual_display SCREEN   starts Xvfb with a screen such as 1280x1024 on a free display
#                                  number, exports DISPLAY, and stops it at the exit
#   hold_display                   keeps a client connected to $DISPLAY until the exit

start_virtual_display() {
  local number_file
  number_file=$(mktemp)
  # The server chooses the number itself: one whose socket it can really open. A number can be
  # taken without its files under /tmp, by a server in another root on the same network, and a
  # server we could not start would leave our clients on that other server.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  virtual_display_pid=$!
  trap 'kill $virtual_display_pid 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [ -s "$number_file" ] || ! kill -0 $virtual_display_pid 2>/dev/null && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$number_file")"
  rm -f "$number_file"
  [ "$DISPLAY" != : ] && xdpyinfo >/dev/null 2>&1 || { echo "the virtual X server did not start" >&2; exit 1; }
}

# The holder watches a root window property that nobody sets: it says so once it is connected,
# then waits. One that came while the server was resetting is dropped, and tried again.
hold_display() {
  local said
  said=$(mktemp)
  for _ in $(seq 20); do
    xprop -root -spy DEMO_DISPLAY_HOLDER >"$said" 2>/dev/null &
    display_holder_pid=$!
    for _ in $(seq 100); do
      [ -s "$said" ] || ! kill -0 "$display_holder_pid" 2>/dev/null && break
      sleep 0.1
    done
    [ -s "$said" ] && kill -0 "$display_holder_pid" 2>/dev/null && break
    kill "$display_holder_pid" 2>/dev/null
    sleep 0.1
  done
  rm -f "$said"
  trap 'kill $display_holder_pid 2>/dev/null' EXIT
  kill -0 "$display_holder_pid" 2>/dev/null || { echo "cannot connect to the display $DISPLAY" >&2; exit 1; }
}

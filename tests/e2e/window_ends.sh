# The demo's window ends the program with exit code 0: by Escape, or by its close box.
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=dummy

demo_start
window=$(demo_window) || exit 1
demo_key "$window" a space
sleep 0.5
kill -0 "$demo_pid" 2>/dev/null || fail "a key other than Escape ended the demo"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape"

demo_start
window=$(demo_window) || exit 1
demo_close "$window"
demo_wait
expect_eq "$demo_exit" 0 "exit code after the close box"

# Without a display the demo says why and ends with 1.
env -u DISPLAY -u WAYLAND_DISPLAY "$build_dir/demo" >"$work_dir/stdout" 2>"$work_dir/stderr" && fail "ran without a display"
expect_output stderr "cannot open the display"
expect_output stderr "Could not register class"
echo "window_ends: ok"

# demo --dev: the transport keys move the production as they say (each move is one console
# line), the other keys reach the window procedure as before, the end holds the last frame
# instead of ending, and Escape ends the demo. Without --dev the same keys move nothing.
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=dummy

"$build_dir/demo" --dev >"$work_dir/stdout" 2>"$work_dir/stderr" </dev/null &
demo_pid=$!
window=$(demo_window) || exit 1
# Paused first, so that every later time is exact. SDL reads the keyboard's modifiers afresh when
# the window gets the focus, so keys typed right after it could see a Shift that comes later: the
# Shift one waits until the others are in.
demo_key "$window" p
sleep 0.5
demo_key "$window" Home period period Right
sleep 0.5
demo_key "$window" shift+Right
sleep 0.5
demo_key "$window" Left bracketleft Right bracketright backslash a space
sleep 0.5
kill -0 "$demo_pid" 2>/dev/null || fail "a key other than Escape ended the demo"
# Played on past the end, the demo holds its last frame, paused, instead of ending.
demo_key "$window" p shift+Right shift+Right shift+Right shift+Right shift+Right
sleep 1
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended at its end instead of holding the last frame"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape"
# The time of the pause and the music's lead depend on the machine.
moves=$(grep '^(dev)' "$work_dir/stdout" | grep -v 'the music leads' | tail -n +2)
expected="(dev) at 0.017 s
(dev) at 0.033 s
(dev) at 0.050 s
(dev) at 1.050 s
(dev) at 6.050 s
(dev) at 5.050 s
(dev) loop from 5.050 s
(dev) at 6.050 s
(dev) loop to 6.050 s
(dev) no loop at 6.050 s"
[ "$(echo "$moves" | head -n 10)" = "$expected" ] || fail "the transport's moves: got
$moves"
expect_output stdout "(dev) playing from 6.050 s"
expect_output stdout "(dev) paused at 30.000 s"

demo_start
window=$(demo_window) || exit 1
demo_key "$window" p Right bracketleft Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape without --dev"
expect_no_output stdout "(dev)"
echo "dev_mode: ok"

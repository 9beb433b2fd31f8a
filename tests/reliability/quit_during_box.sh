# A quit signal while a message box is up: with no sound device the start-up shows its sound
# boxes; Ctrl+C in the terminal (SIGINT to the whole process group) or a session manager's
# SIGTERM to the program alone must end the box and the program, with the exit of any quit (0),
# instead of waiting for someone to click the box away. One run at a time, so that the one box
# on the screen is that run's.
. "$(dirname "$0")/runs.sh"

# How long the box and the program may take to go: the rest of the start-up runs first. The
# sanitizer build draws and decodes several times slower.
seconds_to_end=1
[ "${DEMO_SANITIZED:-0}" = 1 ] && seconds_to_end=5

# The message boxes on the screen. (SDL names a box in UTF-8 only, which xdotool's search does
# not read.)
boxes_shown() { xwininfo -root -children 2>/dev/null | grep -c '"FLONKADONK"'; }

# name | signal | whom it goes to: "group" (as the terminal sends Ctrl+C) or "program"
cases=(
    "ctrl_c|INT|group"
    "sigterm|TERM|program"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name signal whom <<<"$entry"
    run_names=()
    run_prepare "$name"
    run_start "$name" SDL_AUDIODRIVER=no_such_driver
    pid=$(run_pid "$name")
    for _ in $(seq $((patience * 10))); do
        [ "$(boxes_shown)" -gt 0 ] && break
        kill -0 "$pid" 2>/dev/null || run_fail "$name" "ended before its sound box was shown"
        sleep 0.1
    done
    [ "$(boxes_shown)" -gt 0 ] || run_fail "$name" "no sound box within $patience s"

    target=$pid
    [ "$whom" = group ] && target=-$pid
    kill -"$signal" -- "$target"
    for _ in $(seq $((seconds_to_end * 20))); do
        kill -0 "$pid" 2>/dev/null || [ "$(boxes_shown)" -gt 0 ] || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && run_fail "$name" "still running $seconds_to_end s after SIG$signal"
    [ "$(boxes_shown)" = 0 ] || run_fail "$name" "its box is still shown $seconds_to_end s after SIG$signal"
    runs_wait 10
    run_expect_exit "$name" 0
    run_expect_clean "$name"
done
echo "quit_during_box: ok (${#cases[@]} runs)"

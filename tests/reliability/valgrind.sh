# A short run of the demo under valgrind's memcheck: start-up with every picture, twenty seconds
# of frames, then Escape. Any invalid read or write, use of uninitialised memory or bad free
# fails the test; the noise of libraries that is not ours is suppressed in tests/valgrind.supp.
# Under valgrind the start-up alone takes a minute or more.
. "$(dirname "$0")/runs.sh"

command -v valgrind >/dev/null || fail "valgrind is not installed"
run_prepare memcheck
run_prefix=(stdbuf -oL valgrind --tool=memcheck --error-exitcode=99 --num-callers=30 --track-origins=yes
            --suppressions="$repo_dir/tests/valgrind.supp" --log-file="$work_dir/memcheck/valgrind.log")
run_start memcheck SDL_AUDIODRIVER=dummy
window=$(window_of "$(run_pid memcheck)" "" 600) || run_fail memcheck "no window"
# Frames start once the last picture is loaded (the output is line-buffered for this).
while kill -0 "$(run_pid memcheck)" 2>/dev/null && ! grep -q "flyby" "$work_dir/memcheck/stdout"; do sleep 1; done
sleep 20
send_keys "$window" Escape
runs_wait 300
if [ "$(cat "$work_dir/memcheck/exit")" != 0 ]; then
    cat "$work_dir/memcheck/valgrind.log" >&2
    run_fail memcheck "memcheck found errors (exit code $(cat "$work_dir/memcheck/exit"))"
fi
grep "ERROR SUMMARY" "$work_dir/memcheck/valgrind.log"
echo "valgrind: ok"

# A slow start-up (tests/e2e/slowStart.cpp): the production's picture follows its music within a
# frame once the start-up ends; a start-up that waits on the counter does not hang the capture
# tool; and SIGTERM or Ctrl+C during a start-up ends the demo and the capture tool at once (here:
# within 5 s of a 30-second start-up, for a loaded machine), the demo with 0 as after its quit
# message, the capture tool with 2 as after any failure.
. "$(dirname "$0")/lib.sh"

slow=$build_dir/tests/slow_start

# SDL's disk driver plays in real time, into a file.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work_dir/audio.raw demo_start "$slow" --windowed
demo_wait
expect_eq "$demo_exit" 0 "exit code of the slow start-up"
difference=$(sed -n 's/^(slow) picture minus music \(-\?[0-9.]*\) s.*/\1/p' "$work_dir/stdout")
[ -n "$difference" ] || fail "no difference between the picture and the music printed"
awk -v d="$difference" 'BEGIN { exit !(d < 1 / 60 && d > -1 / 60) }' ||
    fail "after 1.5 s of start-up the picture is $difference s off its music, more than a frame"

# The capture tool runs the start-up on the real counter, so its wait ends.
export SDL_AUDIODRIVER=dummy
demo_start "$slow-capture" --at 1 "$work_dir/at.png"
demo_wait 30
expect_eq "$demo_exit" 0 "exit code of the capture after a waiting start-up"
[ -s "$work_dir/at.png" ] || fail "the capture wrote no picture"

# A signal in the middle of a 30-second start-up, once the program says it is in it (its console
# line-buffered for that).
ends_at_once() {  # SIGNAL CODE PROGRAM [OPTION...]
    local signal=$1 code=$2
    SLOW_START_SECONDS=30 demo_start "${line_buffered[@]}" "${@:3}"
    expect_output_soon stdout "(slow) start-up: waiting 30.0 s"
    kill "-$signal" "$demo_pid"
    demo_wait 5
    expect_eq "$demo_exit" "$code" "exit code of $(basename "$3") after SIG$signal in its start-up"
}
ends_at_once TERM 0 "$slow" --windowed --no-sound
ends_at_once INT 0 "$slow" --windowed --no-sound
ends_at_once TERM 2 "$slow-capture" --at 1 "$work_dir/late.png"
ends_at_once INT 2 "$slow-capture" --at 1 "$work_dir/late.png"
echo "startup: ok"

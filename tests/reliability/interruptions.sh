# Ending the demo early: Escape at 20 random moments from its start-up to its last second, the
# close box, Ctrl+C (SIGINT) and SIGTERM. SDL turns both signals into a quit request, so every
# way ends with exit code 0, and nothing of the run is left behind: no process, no window.
# The moments come from a seed that is printed; RELIABILITY_SEED=N replays them.
. "$(dirname "$0")/runs.sh"

seed=${RELIABILITY_SEED:-$(($(date +%s%N) % 32768))}
echo "seed: $seed (replay with RELIABILITY_SEED=$seed)"
RANDOM=$seed

# A moment in $at, in seconds after the window shows, from 0.0 to 31.0: past the 30 seconds of
# the production, since the start-up before its clock takes a while too. (Not printed from a
# $(...) subshell, which would draw from a freshly seeded generator.)
next_moment() { at=$((RANDOM % 31)).$((RANDOM % 10)); }

# interrupt NAME HOW SECONDS : in the background, waits for the run's window, then SECONDS,
# then ends the run the way HOW says and notes when in the run's "sent". A run that ended by
# itself before is no failure.
interrupt() {
    local name=$1 how=$2 seconds=$3 window pid
    pid=$(run_pid "$name")
    (
        window=$(window_of "$pid") || exit 0
        sleep "$seconds"
        case $how in
            Escape) send_keys "$window" Escape ;;
            close) "$build_dir/tests/xsend" close "$window" ;;
            SIGINT) kill -INT "$pid" ;;
            SIGTERM) kill -TERM "$pid" ;;
        esac && date +%s >"$work_dir/$name/sent"
    ) 2>"$work_dir/$name/interruption" &
}

# The run ended because of its interruption: one sent well before the production's own end
# (twenty seconds into it or earlier) is followed by the end within a few frames. The margin is
# wide, for a machine busy with twelve runs.
expect_ended_by_interruption() {
    local dir=$work_dir/$1
    [ -f "$dir/sent" ] || run_fail "$1" "the interruption could not be sent: $(cat "$dir/interruption")"
    local after=$(($(cat "$dir/ended") - $(cat "$dir/sent")))
    [ "$after" -le 10 ] || run_fail "$1" "went on for $after s after the interruption"
}

ways=()
for i in $(seq 20); do ways+=("Escape"); done
ways+=(close SIGINT SIGTERM)

# Twelve runs at a time, so that each still gets some of the processor.
for first in $(seq 0 12 $((${#ways[@]} - 1))); do
    run_names=()
    for i in $(seq "$first" $((first + 11))); do
        [ "$i" -lt ${#ways[@]} ] || break
        how=${ways[$i]}
        next_moment
        name="$((i + 1))_${how}_at_${at}s"
        echo "run $name"
        run_prepare "$name"
        run_start "$name" SDL_AUDIODRIVER=dummy
        interrupt "$name" "$how" "$at"
    done
    runs_wait 240
    for name in "${run_names[@]}"; do
        run_expect_exit "$name" 0
        run_expect_clean "$name"
        at=${name##*_at_}
        [ "${at%%.*}" -le 20 ] && expect_ended_by_interruption "$name"
    done
done
echo "interruptions: ok (${#ways[@]} runs, seed $seed)"

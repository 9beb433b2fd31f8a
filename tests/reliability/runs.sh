# Shared by the reliability tests: many runs of the real demo side by side, each in a folder of
# its own whose data/ links to the repository's files, so that one file can be damaged per run.
# Builds on the end-to-end harness (DEMO_BUILD_DIR, DISPLAY, fail, window_of, send_keys).
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

repo_dir=$(pwd)
run_names=()
trap 'runs_stop; rm -rf "$work_dir"' EXIT

runs_stop() {
    local name
    for name in "${run_names[@]}"; do
        [ -f "$work_dir/$name/pid" ] && kill -9 -- "-$(run_pid "$name")" 2>/dev/null
    done
    return 0
}

# run_prepare NAME : a folder whose data/ mirrors the repository's, file by file (links).
run_prepare() {
    mkdir -p "$work_dir/$1"
    cp -rs "$repo_dir/data" "$work_dir/$1/"
    run_names+=("$1")
}

# run_file NAME PATH : PATH inside the run's folder, unlinked from the repository's file so that
# it can be damaged (the damage never reaches the repository).
run_file() {
    local path=$work_dir/$1/$2
    [ -L "$path" ] && { cp --remove-destination "$(readlink "$path")" "$path"; }
    echo "$path"
}

# run_start NAME [VAR=VALUE...] : starts the demo in the run's folder with those variables,
# behind the commands in the array run_prefix if set (stdbuf, valgrind).
# SIGINT is reset to its default, as in a terminal (a background job of a script ignores it).
# Each run is a process group of its own: SDL shows a message box from a child process.
run_prefix=()
run_start() {
    local name=$1 dir=$work_dir/$1; shift
    (cd "$dir" && exec setsid env --default-signal=INT "$@" "${run_prefix[@]}" "$build_dir/demo" >stdout 2>stderr </dev/null) &
    echo $! >"$dir/pid"
    date +%s >"$dir/started"
}

run_pid() { cat "$work_dir/$1/pid"; }

# runs_wait SECONDS : waits until every run has ended; each run's exit code lands in its
# folder's "exit", when it ended in "ended" and the seconds it lasted in "lasted".
runs_wait() {
    local deadline=$(($(date +%s) + $1)) name pid dir code waiting=("${run_names[@]}") still
    while [ ${#waiting[@]} -gt 0 ]; do
        still=()
        for name in "${waiting[@]}"; do
            dir=$work_dir/$name
            pid=$(run_pid "$name")
            if kill -0 "$pid" 2>/dev/null; then
                [ "$(date +%s)" -lt "$deadline" ] || run_fail "$name" "did not end within $1 s"
                still+=("$name")
                continue
            fi
            code=0
            wait "$pid" || code=$?
            echo "$code" >"$dir/exit"
            date +%s >"$dir/ended"
            echo $(($(cat "$dir/ended") - $(cat "$dir/started"))) >"$dir/lasted"
        done
        waiting=("${still[@]}")
        [ ${#waiting[@]} -eq 0 ] || sleep 0.2
    done
}

# run_fail NAME MESSAGE : ends the test with MESSAGE and the end of the run's output.
run_fail() { fail_showing "$work_dir/$1" "($1) ${*:2}"; }

run_expect_exit() { [ "$(cat "$work_dir/$1/exit")" = "$2" ] || run_fail "$1" "exit code $(cat "$work_dir/$1/exit"), expected $2"; }
run_expect_output() { grep -qF -- "$3" "$work_dir/$1/$2" || run_fail "$1" "$2 lacks: $3"; }

# run_expect_full NAME : the run played its 30 seconds (the production's clock starts after
# start-up, so a run that went to its end lasted at least that long) and ended with 0.
run_expect_full() {
    run_expect_exit "$1" 0
    [ "$(cat "$work_dir/$1/lasted")" -ge 30 ] || run_fail "$1" "ended after $(cat "$work_dir/$1/lasted") s, before its 30 seconds"
}

# run_expect_clean NAME : nothing of the run is left: no process working in its folder, no window.
run_expect_clean() {
    local dir=$work_dir/$1 left
    left=$(find /proc/[0-9]*/cwd -maxdepth 0 -lname "$dir" 2>/dev/null)
    [ -z "$left" ] || run_fail "$1" "a process is left behind: $left"
    [ -z "$(xdotool search --pid "$(run_pid "$1")" 2>/dev/null)" ] || run_fail "$1" "a window is left behind"
    return 0
}

# The shell harness of the end-to-end and the reliability tests: start the real demo as a user
# would, find its window, type into it, wait for its end, and fail with the end of its output.
# The reliability tests add many runs side by side on top (tests/reliability/runs.sh). Needs
# DISPLAY (the test command gives one) and DEMO_BUILD_DIR (set by CTest); each test runs from
# the repository root.
set -u

build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
work_dir=$(mktemp -d)
demo_pid=
trap 'demo_stop; rm -rf "$work_dir"' EXIT

# How long a program may take to show its window or to end: a deadline, not a pause, so it is
# generous for a loaded machine and the sanitizer build.
patience=60

# The prefix that makes a program whose standard output is a file write it line by line, so that
# a test can wait for each line: stdbuf preloads a library of its own, which a sanitized program
# must be told to accept ahead of its runtime. env and stdbuf exec, so the pid is the program's.
line_buffered=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" stdbuf -oL)

# fail_showing FOLDER MESSAGE : ends the test with MESSAGE and the last lines of the stdout and
# stderr files in FOLDER, on stderr.
fail_showing() {
    local f
    echo "FAIL: $2" >&2
    for f in "$1"/stdout "$1"/stderr; do
        [ -s "$f" ] && { echo "--- ${f##*/} (last lines):" >&2; tail -n 20 "$f" >&2; }
    done
    exit 1
}

fail() { fail_showing "$work_dir" "$*"; }

# window_of PID [PATTERN] [SECONDS] : prints the id of the process's shown window once there is
# one; with a PATTERN (an extended regular expression), of the one whose name matches it. When
# there is none, says why on stderr and returns 1.
window_of() {
    local pid=$1 pattern=${2:-} seconds=${3:-$patience} id by_name=()
    [ -n "$pattern" ] && by_name=(--all --name "$pattern")
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --pid "$pid" "${by_name[@]}" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended before its window ${pattern:+named $pattern }was shown" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window ${pattern:+named $pattern }within $seconds s" >&2
    return 1
}

# send_keys WINDOW KEY... : sends the keys to that window itself, whichever window has the focus:
# with a dozen demos side by side the focus moves as windows show and go, and a fullscreen
# window that loses it minimizes itself, so the reliability runs never move it. Nothing is
# pressed on the server's keyboard, so no key can stay held there for the next program when this
# one ends on the press.
send_keys() { "$build_dir/tests/xsend" key "$@"; }

# demo_start [PROGRAM [OPTION...]] : starts the program (default: the demo) in the current
# directory with those options and whatever the caller exported; its output goes to
# $work_dir/stdout and $work_dir/stderr.
demo_start() {
    local program=${1:-$build_dir/demo}
    "$program" "${@:2}" >"$work_dir/stdout" 2>"$work_dir/stderr" </dev/null &
    demo_pid=$!
}

# demo_window [PATTERN] : prints the id of the program's shown window (see window_of). Call it
# as `window=$(demo_window ...) || exit 1`: on failure it can only end its own subshell.
demo_window() { window_of "$demo_pid" "${1:-}" || fail "no window of the program"; }

# demo_key WINDOW KEY... : types keys into the window as a user at the keyboard would: the window
# takes the focus (GTK reads keys only there), then the keys are pressed and released on the
# X server's own keyboard, so no key stays down however quickly the window goes.
demo_key() {
    xdotool windowfocus --sync "$1" key --delay 50 "${@:2}" || fail "could not send keys ${*:2}"
}

# demo_close WINDOW : what the window manager's close box does.
demo_close() { "$build_dir/tests/xsend" close "$1" || fail "could not close the window"; }

# demo_wait [SECONDS] : waits for the program to end and sets demo_exit to its exit code.
# (Not in a $(...) subshell: only this shell can reap the program.)
demo_wait() {
    local seconds=${1:-$patience}
    demo_exit=
    for _ in $(seq $((seconds * 10))); do
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            demo_exit=0
            wait "$demo_pid" || demo_exit=$?
            demo_pid=
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end within $seconds s"
}

# demo_stop : ends the program at once, with its message box: SDL shows a box from a child
# process, which would otherwise outlive a failed test and stand on the display for the next.
demo_stop() {
    if [ -n "${demo_pid:-}" ]; then
        pkill -9 -P "$demo_pid" 2>/dev/null
        kill -9 "$demo_pid" 2>/dev/null
    fi
    demo_pid=
    return 0
}

# soon COMMAND... : runs the command until it succeeds, for up to $patience seconds, and prints
# what it printed then; returns 1 if it never does.
soon() {
    for _ in $(seq $((patience * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# sound_box_line : the window list's line of the demo's sound box (captioned FLONKADONK), if one
# shows. A box is known by its line: the second may get the first one's window id, never its size,
# as its text is longer.
sound_box_line() { xwininfo -root -children | grep -m1 '"FLONKADONK"'; }

expect_eq() { [ "$1" = "$2" ] || fail "${3:-value}: expected '$2', got '$1'"; }
expect_output() { grep -qF -- "$2" "$work_dir/$1" || fail "$1 lacks: $2"; }
# expect_output_soon FILE TEXT : waits for the program's output file to hold TEXT (a program
# whose standard output is a file writes it line by line only behind "${line_buffered[@]}").
expect_output_soon() {
    for _ in $(seq $((patience * 10))); do
        grep -qF -- "$2" "$work_dir/$1" && return 0
        sleep 0.1
    done
    fail "$1 lacks, after $patience s: $2"
}
expect_no_output() { ! grep -qF -- "$2" "$work_dir/$1" || fail "$1 should not contain: $2"; }

# demo_has_window_named PATTERN : whether the program shows a window whose name matches now.
demo_has_window_named() {
    [ -n "$(xdotool search --all --onlyvisible --pid "$demo_pid" --name "$1" 2>/dev/null)" ]
}

# expect_end_without_window PATTERN : waits for the program's end and fails if a window whose name
# matches ever shows meanwhile.
expect_end_without_window() {
    for _ in $(seq $((patience * 10))); do
        kill -0 "$demo_pid" 2>/dev/null || return 0
        demo_has_window_named "$1" && fail "the window $1 was opened"
        sleep 0.1
    done
}

# demo_click WINDOW X Y : a left click at a point of the window, as a user with a mouse would.
# The window is raised first, so that the click is its own whichever window showed last.
demo_click() {
    xdotool windowraise "$1" mousemove --window "$1" --sync "$2" "$3" click 1 || fail "could not click at $2,$3"
}

# expect_picture_letterboxed : for a program built elsewhere (a release): the demo's window covers
# the screen, and what it draws in three seconds, read back from the X server, lies in the 4:3
# area centred on the screen and reaches across it; the bars stay black.
expect_picture_letterboxed() {
    local screen width height seen w h l t
    screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    width=${screen%x*} height=${screen#*x}
    [ $((width * 3)) -gt $((height * 4)) ] && width=$((height * 4 / 3)) || height=$((width * 3 / 4))
    seen=$("$build_dir/tests/screen_picture" '(demo) -- ' 3) || fail "the demo's window cannot be read"
    expect_eq "${seen%% picture*}" "window $screen" "the window"
    read -r w h l t < <(sed 's/.*picture \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)/\1 \2 \3 \4/' <<<"$seen")
    local area_left=$(((${screen%x*} - width) / 2)) area_top=$(((${screen#*x} - height) / 2))
    [ "$l" -ge "$area_left" ] && [ "$t" -ge "$area_top" ] && [ $((l + w)) -le $((area_left + width)) ] &&
        [ $((t + h)) -le $((area_top + height)) ] && [ $((w * 10)) -ge $((width * 9)) ] ||
        fail "the picture is not in the centred ${width}x${height} area: $seen"
}

# expect_dialog_picture WINDOW BITMAP : the setup dialog's picture (at 17, 23 in the dialog) is on
# the screen as the BMP file has it, within a little rounding.
expect_dialog_picture() {
    local x y
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print "x=" $4 } /Absolute upper-left Y/ { print "y=" $4 }')"
    /usr/bin/python3 - $((x + 17)) $((y + 23)) "$patience" "$2" <<'EOF' || fail "the dialog's picture is not on the screen"
import os, sys, time
from PIL import Image, ImageChops, ImageGrab
x, y, patience = map(int, sys.argv[1:4])
bitmap = Image.open(sys.argv[4]).convert("RGB")
deadline = time.monotonic() + patience
while True:
    shown = ImageGrab.grab(bbox=(x, y, x + bitmap.width, y + bitmap.height), xdisplay=os.environ["DISPLAY"])
    worst = max(high for _, high in ImageChops.difference(bitmap, shown).getextrema())
    if worst <= 2 or time.monotonic() > deadline:
        break
    time.sleep(0.2)
sys.exit(f"the picture differs from the bitmap by up to {worst}" if worst > 2 else 0)
EOF
}

# The picture as the viewer sees it, on each kind of screen a Linux user has. Each row starts a
# virtual X server of its own size, the desktop of the row on it, and the screen probe: the real
# production in the demo system's real window, held at one moment of its flyby, read back from the
# X server (through the nested compositor's window for Wayland) and compared with the frame it
# drew. The probe says where the picture is and how much it differs; a row fails when the picture
# is not where the row expects the 640 × 480 frame to land, or does not look like the frame.
# A compositor without a seat must not crash the demo: it goes to X11, or says why and ends with 1.
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR=$work_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
servers=()
trap 'stop_servers; demo_stop; rm -rf "$work_dir"' EXIT

stop_servers() {
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null; done
    servers=()
}

# until_true SECONDS WHAT COMMAND... : waits until the command succeeds, or fails the test.
until_true() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "$what did not start within $seconds s"
}

# start_x SIZE : a virtual X server of that screen size on a display number it chooses itself;
# exports DISPLAY.
start_x() {
    local number_file=$work_dir/display
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    servers+=($!)
    until_true 30 "the X server" test -s "$number_file"
    export DISPLAY=:$(cat "$number_file")
    until_true 30 "the X server" xdpyinfo
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# (weston names its window in UTF-8 only, which xdotool's search does not read.)
weston_output_shown() { xwininfo -root -children | grep -q '"Weston Compositor'; }

start_openbox() {
    openbox --sm-disable >"$work_dir/openbox.log" 2>&1 &
    servers+=($!)
    until_true 30 "openbox" window_manager_running
}

# start_weston BACKEND [OPTIONS...] : a compositor with its own socket; exports WAYLAND_DISPLAY.
start_weston() {
    local backend=$1
    shift
    export WAYLAND_DISPLAY=screens-$backend
    weston --no-config --backend="$backend-backend.so" --socket="$WAYLAND_DISPLAY" --idle-time=0 "$@" \
        >"$work_dir/weston.log" 2>&1 &
    servers+=($!)
    until_true 30 "weston ($backend)" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
}

# name | screen | desktop | probe options | where the 640 × 480 frame lands in the window read
rows=(
    "no window manager, fullscreen|1280x1024|none||1280x960+0+32"
    "openbox, fullscreen on a 16:9 screen|1920x1080|openbox||1440x1080+240+0"
    "openbox, windowed and resized by it|1280x1024|openbox|--windowed --resize 1000x500|667x500+166+0"
    "weston nested in X11, fullscreen|1280x1024|weston-x11|--read Weston|960x720+160+0"
    "weston headless without a seat: on X11 instead|1280x1024|weston-headless||1280x960+0+32"
)

# What each row's probe saw (frame.png and window.png), kept for a look after a failure.
pictures_dir=$build_dir/screens
rm -rf "$pictures_dir"
for index in "${!rows[@]}"; do
    IFS='|' read -r name screen desktop options expected <<<"${rows[$index]}"
    started=$SECONDS
    pictures=$pictures_dir/row-$((index + 1))
    mkdir -p "$pictures"
    start_x "$screen"
    case $desktop in
        openbox) start_openbox ;;
        weston-x11)
            # The demo runs on the compositor natively, which shows its output in an X window
            # (titled "Weston Compositor - screen0"): that window is read.
            start_weston x11 --width=1280 --height=720 --use-pixman
            until_true 30 "weston's output window" weston_output_shown
            export SDL_VIDEODRIVER=wayland
            ;;
        weston-headless)
            start_weston headless
            export SDL_VIDEODRIVER=wayland
            ;;
    esac
    # shellcheck disable=SC2086 # the options are words
    "$build_dir/tests/screen_probe" --expect "$expected" --save "$pictures" $options \
        >"$work_dir/stdout" 2>"$work_dir/stderr" </dev/null &
    demo_pid=$!
    demo_wait 120
    seen=$(grep -E '^(ok|WRONG):' "$work_dir/stdout" | tail -n 1)
    echo "$name ($((SECONDS - started)) s): $seen"
    expect_eq "$demo_exit" 0 "($name) the probe's exit code (what it saw: $pictures)"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    stop_servers
done

# A seatless compositor and no X server at all, whether Wayland is asked for or the only one
# there: one line that says why, and 1, not a crash.
start_weston headless
for driver in wayland ""; do
    env -u DISPLAY SDL_VIDEODRIVER="$driver" "$build_dir/demo" >"$work_dir/stdout" 2>"$work_dir/stderr" </dev/null
    demo_exit=$?
    echo "weston headless without a seat, no X server, SDL_VIDEODRIVER='$driver': exit $demo_exit"
    expect_eq "$demo_exit" 1 "exit code on a compositor without a seat and no X server"
    expect_output stderr "offers no seat"
done
stop_servers
echo "screens: ok (${#rows[@]} screens)"

# The Linux release archive tried where it must run: in the minimal Debian 12 root (lib.sh), on
# the test's X server, every library of every program is found, demo-capture draws the golden
# moments, the demo covers the screen with its picture centred (read back from the X server) and
# ends on Escape with 0, and --setup shows the dialog.
. "$(dirname "$0")/lib.sh"

unpack
minimal=$(minimal_root) || fail "the minimal root was not made"

# in_minimal COMMAND... : runs COMMAND in the minimal root, from its /, on the display, with the
# unpacked folder as /opt/kelvador and the test's folder where it is.
minimal_binds=(--bind "$folder" /opt/kelvador --bind /tmp/.X11-unix /tmp/.X11-unix --bind "$work_dir" "$work_dir")
in_minimal() { in_root "$minimal" "${minimal_binds[@]}" "$@"; }

# Each program and the dialog's module, with every library they load, those in lib/ included.
for file in demo demo-capture lib/demosystem/demo-gtk-dialog.so; do
    missing=$(in_minimal ldd "/opt/kelvador/$file" | grep 'not found') &&
        fail "in the minimal root, $file lacks: $missing"
done

# The golden moments, compared by the golden test itself with the release's demo-capture in its
# place.
capture_build=$work_dir/capture-build
mkdir -p "$capture_build/golden"
cat >"$capture_build/demo-capture" <<SCRIPT
#!/usr/bin/env bash
. "$PWD/packaging/linux/debianRoot.sh"
in_root $(printf '%q ' "$minimal" "${minimal_binds[@]}") sh -c 'cd /opt/kelvador && exec ./demo-capture "\$@"' - "\$@"
SCRIPT
chmod +x "$capture_build/demo-capture"
DEMO_BUILD_DIR=$capture_build "$build_dir/tests/golden_frame_tests" --gtest_filter='GoldenFrames.*' \
    >"$work_dir/stdout" 2>&1 || fail "the release's demo-capture does not draw the golden moments"

# window_named PATTERN : the id of the shown window whose name matches, once there is one.
window_named() {
    local id
    for _ in $(seq $((patience * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its window $1 was shown"
        sleep 0.1
    done
    fail "no window $1 within $patience s"
}

export SDL_AUDIODRIVER=dummy
demo_start in_minimal /opt/kelvador/kelvador
window=$(window_named '^\(demo\) -- ') || exit 1
expect_picture_letterboxed
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape"
expect_output stdout "(imlo) loading file: data/flyby.jpg"
expect_no_output stdout "couldnt open"

# The setup dialog's module is found in lib/demosystem/; start opens the demo.
demo_start in_minimal /opt/kelvador/kelvador --setup
dialog=$(window_named '^Setup Dialog$') || exit 1
demo_key "$dialog" Return
window=$(window_named '^\(demo\) -- ') || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after the dialog and Escape"
echo "linux release: ok"

# Message boxes over the demo on an X server without a window manager, as at a party's compo
# machine, where nothing hands a new window the keyboard: where sound cannot start, each of the
# two sound boxes shows above the demo's window (the screen read back from the X server has the
# box where it is, not the demo's black), Enter and Escape pressed on the server's own keyboard
# (not sent to a window) close them, and the keys then reach the demo again, whose Escape ends
# it with 0: fullscreen, and in a window that the pointer is not over. On an X server of its
# own, so that no window manager can be running.
. "$(dirname "$0")/lib.sh"
. scripts/virtualDisplay.sh
start_virtual_display 1024x768
trap 'demo_stop; kill $virtual_display_pid 2>/dev/null; rm -rf "$work_dir"' EXIT

# The root's children, the top one first.
top_line() { xwininfo -root -children | grep -m1 '^ *0x'; }
# shown_share X Y W H : how much of the screen's rectangle (in per cent) is not black.
shown_share() {
    /usr/bin/python3 - "$@" <<'PYTHON'
import os, sys
from PIL import ImageGrab
x, y, w, h = map(int, sys.argv[1:5])
shown = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=os.environ["DISPLAY"]).convert("RGB")
print(sum(1 for p in shown.getdata() if sum(p) > 24) * 100 // (w * h))
PYTHON
}

for mode in fullscreen windowed; do
    options=()
    [ $mode = windowed ] && options=(--windowed)
    # Away from the window, where keys that nobody is given go to whatever is under the pointer.
    xdotool mousemove 1000 750 || fail "could not move the pointer"
    SDL_AUDIODRIVER=no-such-driver demo_start "$build_dir/demo" "${options[@]}"
    for key in Return Escape; do
        shown=$(soon sound_box_line) || fail "$mode: the sound box to close with $key was not shown"
        expect_eq "$(top_line)" "$shown" "$mode: the top window"
        read -r w h x y < <(sed 's/.* \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) .*/\1 \2 \3 \4/' <<<"$shown")
        share=$(shown_share "$x" "$y" "$w" "$h") || fail "the screen cannot be read"
        [ "$share" -ge 90 ] || fail "$mode: the box to close with $key is not on the screen: $share % of it shows"
        xdotool key "$key" || fail "could not press $key"
        for _ in $(seq 50); do
            [ "$(sound_box_line)" = "$shown" ] || break
            sleep 0.1
        done
        [ "$(sound_box_line)" = "$shown" ] && fail "$mode: $key did not close the sound box"
    done
    window=$(demo_window '^\(demo\) -- ') || exit 1
    xdotool key Escape || fail "could not press Escape"
    demo_wait 10
    expect_eq "$demo_exit" 0 "$mode: exit code after the boxes and Escape"
done
echo "boxes on top: ok"

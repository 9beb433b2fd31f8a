# kelvador.exe under Wine, started from its unpacked folder with no options: its window covers
# the screen with the picture centred and its aspect kept (read back from the X server), Escape
# ends it with exit code 0, Alt+F4 too, the picture leaving the screen at once, and its console
# lines reach the pipe it was started with.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
screen_clears=$(cd "$(dirname "$0")" && pwd)/screenClears.py
cd "$build_dir/windows/kelvador" || fail "no unpacked Windows build"
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run

size_of() { xwininfo "$@" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
screen=$(size_of -root)

# covering_window : the id of the demo's shown window once one covers the screen. Wine may show a
# window first and then put the fullscreen one in its place, so the first one found can be gone.
covering_window() {
    local id
    for _ in $(seq $((patience * 10))); do
        for id in $(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null); do
            [ "$(size_of -id "$id")" = "$screen" ] && { echo "$id"; return 0; }
        done
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}

for ending in Escape alt+F4; do
    demo_start bash "$wine_run" kelvador.exe
    window=$(covering_window) || fail "no window of the demo covered the screen ($screen) with no options ($ending run)"
    sleep 2  # the frames drawn while the window went fullscreen
    expect_picture_letterboxed
    pressed=$(date +%s.%N)
    demo_key "$window" "$ending"
    read -r dark _ < <(/usr/bin/python3 "$screen_clears" 10) || fail "the window stayed after $ending"
    # At once, as the Linux build's 0.05 s: Wine with no window manager takes 2 s to hide a
    # window that covers the screen (demosystem/src/platform/windows/windowsDesktop.cpp).
    gone=$(awk -v a="$pressed" -v b="$dark" 'BEGIN { printf "%.2f", b - a }')
    awk -v s="$gone" 'BEGIN { exit !(s < 1) }' || fail "the picture stayed $gone s after $ending"
    demo_wait
    expect_eq "$demo_exit" 0 "exit code after $ending"
    echo "$ending: the screen was clear after $gone s"
    expect_output stdout "(imlo) loading file: data/kelvador.png"
done
echo "demo_ends: ok"

# kelvador.exe under Wine, started from its unpacked folder with no options: its window covers
# the screen with the picture centred and its aspect kept (read back from the X server), Escape
# ends it with exit code 0, Alt+F4 too, and its console lines reach the pipe it
# was started with.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
cd "$build_dir/windows/kelvador" || fail "no unpacked Windows build"
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run

screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
for ending in Escape alt+F4; do
    demo_start bash "$wine_run" kelvador.exe
    window=$(demo_window) || exit 1
    sleep 2  # the first frames
    size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    expect_eq "$size" "$screen" "window size with no options ($ending run)"
    expect_picture_letterboxed
    demo_key "$window" "$ending"
    demo_wait
    expect_eq "$demo_exit" 0 "exit code after $ending"
    expect_output stdout "(imlo) loading file: data/kelvador.png"
done
echo "demo_ends: ok"

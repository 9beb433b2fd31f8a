# The demo's options as a user types them: the old spellings open a window of that size and
# format, carrying the program's class name and icon; --setup shows the setup dialog first;
# --no-sound shows no sound boxes where sound cannot start, and without it Escape closes them; and
# started from a folder without data/ the demo first says so on standard error, then runs as
# always.
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=dummy
demo_name='^\(demo\) -- '

# wait_for_title WINDOW PATTERN : the window's title once it matches (the frame rate comes later).
wait_for_title() {
    local title
    for _ in $(seq $((patience * 10))); do
        title=$(xdotool getwindowname "$1")
        [[ $title =~ $2 ]] && return 0
        sleep 0.1
    done
    fail "the title never matched $2: $title"
}

demo_start "$build_dir/demo" -windowed -800x600 -16 -z32
window=$(demo_window "$demo_name") || exit 1
expect_eq "$(xdotool getwindowgeometry "$window" | grep -o 'Geometry: .*')" "Geometry: 800x600" "window size"
wait_for_title "$window" '^\(demo\) -- \[800x600\^16\^32\] \[fps: *[0-9]+\.[0-9]{2}\]$'
expect_eq "$(xprop -id "$window" WM_CLASS)" 'WM_CLASS(STRING) = "kelvador", "kelvador"' "class name"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (48 x 48)' || fail "the window has no 48 x 48 icon"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape"

# --scale auto: the largest scale whose frame the output shows pixel for pixel; fullscreen, the
# screen's (2 on the test command's 1280 x 1024), in a window 1 (no high-density screen here).
fullscreen_scale=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END {
    s = w / 640; if (h / 480 < s) s = h / 480; if (s < 1) s = 1; if (s > 4) s = 4
    printf "%g: frames of %dx%d", s, int(640 * s + 0.5), int(480 * s + 0.5) }')
for case in "--fullscreen:$fullscreen_scale" "--windowed:1: frames of 640x480"; do
    demo_start "$build_dir/demo" --scale auto "${case%%:*}"
    window=$(demo_window "$demo_name") || exit 1
    demo_key "$window" Escape
    demo_wait
    expect_eq "$demo_exit" 0 "exit code at scale auto ${case%%:*}"
    expect_output stdout "(platform) drawing at scale ${case#*:}"
done

# --setup: the dialog comes first, whatever the build's default; Enter starts the demo.
demo_start "$build_dir/demo" --setup --windowed
dialog=$(demo_window '^Setup Dialog$') || exit 1
demo_key "$dialog" Return
window=$(demo_window "$demo_name") || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after the dialog and Escape"

# Where sound cannot start, --no-sound runs silent with no box; without it the boxes would come.
SDL_AUDIODRIVER=no-such-driver demo_start "$build_dir/demo" --no-sound --windowed
window=$(demo_window "$demo_name") || exit 1
# The boxes would come during the start-up, before the first frame puts the frame rate up.
for _ in $(seq $((patience * 10))); do
    # The box comes from a process of its own, which xdotool does not see: found by its caption.
    xwininfo -name FLONKADONK >/dev/null 2>&1 && fail "a sound box was shown"
    [[ $(xdotool getwindowname "$window") == *fps:* ]] && break
    sleep 0.1
done
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code of the silent demo"
expect_no_output stderr FLONKADONK

# Without it the two boxes come first (the output cannot start, so nothing can play), and Escape
# closes each as Enter does, the way a system's message box closes.
SDL_AUDIODRIVER=no-such-driver demo_start "$build_dir/demo" --windowed
for box in first second; do
    shown=$(soon sound_box_line) || fail "the $box sound box was not shown"
    demo_key "$(awk '{ print $1 }' <<<"$shown")" Escape
    for _ in $(seq $((patience * 10))); do
        [ "$(sound_box_line)" = "$shown" ] || break
        sleep 0.1
    done
    [ "$(sound_box_line)" = "$shown" ] && fail "Escape did not close the $box sound box"
done
window=$(demo_window "$demo_name") || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after the sound boxes"

# From a folder without data/: one line first on standard error saying so and how to run it.
# (Silent, or the missing soundtrack's box would wait for a click, as it should.)
repository=$PWD
cd "$work_dir"
demo_start "$build_dir/demo" --windowed --no-sound
window=$(demo_window "$demo_name") || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code without data/"
head -n 1 "$work_dir/stderr" | grep -q 'no data/ folder here.*scripts/run.*kelvador' ||
    fail "the first line on stderr does not say that data/ is missing: $(head -n 1 "$work_dir/stderr")"
expect_output stdout "(imlo) sorry, couldnt open data/flyby.jpg!"
cd "$repository"
echo "options: ok"

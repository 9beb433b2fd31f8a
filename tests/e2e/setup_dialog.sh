# The demo built with the setup dialog switched on: the dialog comes before the demo's window;
# start (Enter, or the keyboard's way through the controls) opens the window with the chosen
# settings; abort and the close box end the program with 1 before any window; Escape does
# nothing; without a display the dialog is skipped with a line saying why. The dialog shows its
# picture whether or not gdk-pixbuf's image loaders are there (CTest runs this also without).
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=dummy
program=$build_dir/tests/demo_setup_dialog
dialog_name='^Setup Dialog$'
demo_name='^\(demo\) -- '

# The centre of a control's template rectangle (x, y, width, height in dialog units), in the
# dialog's pixels: 1.5 px per horizontal and 1.625 px per vertical dialog unit.
control_centre() { echo $(((2 * $1 + $3) * 3 / 4)) $(((2 * $2 + $4) * 13 / 16)); }

# Enter presses start: fullscreen 640 × 480 with the defaults.
demo_start "$program"
dialog=$(demo_window "$dialog_name") || exit 1
expect_eq "$(xdotool getwindowgeometry "$dialog" | grep -o 'Geometry: .*')" "Geometry: 392x296" "dialog size"
expect_dialog_picture "$dialog" demosystem/resources/setup.bmp
demo_key "$dialog" Return
window=$(demo_window "$demo_name") || exit 1
demo_has_window_named "$dialog_name" && fail "the dialog is still shown beside the demo's window"
expect_eq "$(xdotool getwindowname "$window")" "(demo) -- [640x480^32^16]" "title after Enter"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Enter and Escape"

# Escape does nothing: the keys after it still reach the dialog. Tab, Tab, Tab reach Fullscreen
# (start, abort, Fullscreen), space unchecks it, Tab goes to Sound, the arrow keys go on through
# the group to 640x480 and 800x600, checking each radio button they reach, and Enter presses
# start: a window of 800 × 600 with the frame rate.
demo_start "$program"
dialog=$(demo_window "$dialog_name") || exit 1
demo_key "$dialog" Escape Tab Tab Tab space Tab Down Down Return
window=$(demo_window "$demo_name") || exit 1
expect_eq "$(xdotool getwindowgeometry "$window" | grep -o 'Geometry: .*')" "Geometry: 800x600" "window size"
title_pattern='^\(demo\) -- \[800x600\^32\^16\] \[fps: *[0-9]+\.[0-9]{2}\]$'
for _ in $(seq $((patience * 10))); do
    title=$(xdotool getwindowname "$window")
    [[ $title =~ $title_pattern ]] && break
    sleep 0.1
done
[[ $title =~ $title_pattern ]] || fail "title after the keyboard's choice: $title"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code of the windowed demo"

# A click on abort, and the close box: exit code 1 and no window.
demo_start "$program"
dialog=$(demo_window "$dialog_name") || exit 1
demo_click "$dialog" $(control_centre 204 140 50 14)
expect_end_without_window "$demo_name"
demo_wait
expect_eq "$demo_exit" 1 "exit code after abort"

demo_start "$program"
dialog=$(demo_window "$dialog_name") || exit 1
demo_close "$dialog"
expect_end_without_window "$demo_name"
demo_wait
expect_eq "$demo_exit" 1 "exit code after the close box"

# Without a display the dialog cannot be shown: the program says so and goes on to its window,
# which cannot open either.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$work_dir/stdout" 2>"$work_dir/stderr" && fail "ran without a display"
expect_output stderr "cannot show dialog 101: cannot open the display"
expect_output stderr "Could not register class"
echo "setup_dialog: ok"

# The demo built with the setup dialog switched on: the dialog comes before the demo's window;
# start (Enter, or the keyboard's way through the controls) opens the window with the chosen
# settings; abort and the close box end the program with 1 before any window; Escape does
# nothing; without a display the dialog is skipped with a line saying why. The dialog shows its
# picture whether or not gdk-pixbuf's image loaders are there (CTest runs this also without), and
# its labels stay inside their controls with the fonts of a minimal desktop.
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=dummy
program=$build_dir/tests/demo_setup_dialog
dialog_name='^Setup Dialog$'
demo_name='^\(demo\) -- '

# expect_labels_inside WINDOW : what the dialog shows in its Options box, read back from the
# screen, lies inside the rectangles of the box's controls (the template's, as setupDialog.ui
# places them): no label runs out of its control into a neighbour or the gaps between them.
expect_labels_inside() {
    local x y
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print "x=" $4 } /Absolute upper-left Y/ { print "y=" $4 }')"
    /usr/bin/python3 - "$x" "$y" "$patience" <<'EOF' || fail "a label of the Options box runs out of its control"
import os, sys, time, xml.etree.ElementTree as tree
from PIL import ImageGrab
left, top, patience = map(int, sys.argv[1:])
rectangles = {}
for child in tree.parse("demosystem/resources/setupDialog.ui").iter("child"):
    widget, packing = child.find("object"), child.find("packing")
    if widget is None or packing is None:
        continue
    value = lambda node, name: int(node.find(f"property[@name='{name}']").text)
    rectangles[widget.get("id")] = (value(packing, "x"), value(packing, "y"),
                                    value(widget, "width-request"), value(widget, "height-request"))
box_x, box_y, box_width, box_height = rectangles.pop("options-box")
inside = lambda px, py, r: r[0] <= px < r[0] + r[2] and r[1] <= py < r[1] + r[3]
members = [r for r in rectangles.values() if inside(r[0], r[1], (box_x, box_y, box_width, box_height))]
# The box's inside, below its label and within its border, where only the controls draw.
area = [(px, py) for px in range(box_x + 3, box_x + box_width - 3) for py in range(box_y + 16, box_y + box_height - 3)]
outside = [p for p in area if not any(inside(*p, r) for r in members)]
# Read again while it differs, for a while: the dialog may still be drawing, or another test's
# window may pass over it.
deadline = time.monotonic() + patience
while True:
    shown = ImageGrab.grab(bbox=(left, top, left + 392, top + 296), xdisplay=os.environ["DISPLAY"]).convert("RGB")
    background = sorted(shown.getpixel(p) for p in area)[len(area) // 2]
    strays = [p for p in outside if max(abs(a - b) for a, b in zip(shown.getpixel(p), background)) > 24]
    if not strays or time.monotonic() > deadline:
        break
    time.sleep(0.2)
if strays:
    sys.exit(f"{len(strays)} pixels drawn outside the controls, such as at {strays[:5]}")
EOF
}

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

# The labels fit their controls with the fonts a minimal desktop has: DejaVu Sans alone, Debian
# 12's "Sans" without the condensed face of a fuller install, and the fonts of this machine.
fonts=$work_dir/fonts.conf
cat >"$fonts" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*Condensed*</glob></rejectfont></selectfont>
</fontconfig>
EOF
for font_config in "$fonts" /etc/fonts/fonts.conf; do
    FONTCONFIG_FILE=$font_config demo_start "$program"
    dialog=$(demo_window "$dialog_name") || exit 1
    expect_labels_inside "$dialog"
    demo_close "$dialog"
    demo_wait
done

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

# What a user of the Windows build meets beyond the plain start, one row each, under Wine: the
# setup dialog's keys (Escape does nothing there, Enter starts, Alt+F4 ends with 1), its buttons
# clicked with the mouse and its close box, a damaged picture in data/, no sound device, and the
# developer mode. Each row runs kelvador.exe from a folder of its own whose
# data/ mirrors the build's (the row may damage one file there), does what a user would, step by
# step, and checks the exit code, the console lines and the message boxes' texts, which Wine's
# message box trace tells (a box's text is drawn, not readable from the X server).
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
programs=$build_dir/windows/kelvador
[ -d "$programs" ] || fail "no unpacked Windows build"
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run
dialog_name='^Setup Dialog$'
demo_name='^\(demo\) -- '
no_init='This command failed because FSOUND_Init was not called'
about='Brisane demosystem\n\nv0.1.5\n\n(c) 2026\n\nlogo picture by the Brisane demo crew'

# The dialog's push buttons: their rectangles in dialog units (demosystem/resources/windows/demo.rc),
# in a dialog of 261 × 182 units.
declare -A buttons=([start]="204 125 50 14" [abort]="204 140 50 14" [about]="204 161 50 14")

# name | damage to data/ | environment | options | steps | exit code | console lines (stream:text;...) | boxes (text;...)
cases=(
    "Escape does nothing on the dialog, Enter starts|||--setup|dialog; key Escape; still; key Return; demo; title (demo) -- [640x480^32^16]; key Escape; ends|0||"
    "Alt+F4 on the dialog|||--setup|dialog; key alt+F4; no_demo|1||"
    "abort clicked|||--setup|dialog; click abort; no_demo|1||"
    "close box of the dialog|||--setup|dialog; close; no_demo|1||"
    "about, then start|||--setup|dialog; click about; box About; key Return; gone; dialog; click start; demo; key Escape; ends|0||$about"
    "truncated PNG|truncate kelvador.png||--windowed|demo; key Escape; ends|0|stdout:(imlo) loading file: data/kelvador.png;stderr:libpng error|"
    "JPEG without its image|zero flyby.jpg||--windowed||1|stderr:JPEG datastream contains no image|"
    "no sound device||SDL_AUDIODRIVER= WINEDLLOVERRIDES=winealsa.drv,winepulse.drv,wineoss.drv=d|--windowed|box FLONKADONK; key Return; gone; box FLONKADONK; key Return; gone; demo; focus; key Escape; ends|0||Error initializing output device.;$no_init"
    "developer mode: a seek|||--dev --windowed|demo; key p Home Right; wait_line (dev) at 1.017 s; key Escape; ends|0|stdout:(dev) at 0.017 s|"
)

# damage FOLDER WHAT FILE : truncate keeps the first half; zero keeps a JPEG's first 20 bytes (its
# start of image and JFIF segment) and writes zeros for the rest, which holds no frame.
damage() {
    local file=$1/data/$3 size
    cp --remove-destination "$(readlink -f "$file")" "$file"
    size=$(stat -c %s "$file")
    case $2 in
        truncate) truncate -s $((size / 2)) "$file" ;;
        zero) truncate -s 20 "$file" && head -c $((size - 20)) /dev/zero >>"$file" ;;
        *) fail "unknown damage: $2" ;;
    esac
}

# click BUTTON : a left click on the centre of a push button of the dialog, placed by the dialog's
# size in pixels (Wine's dialog units depend on its font).
click() {
    local x y width height pixels_x pixels_y
    read -r x y width height <<<"${buttons[$1]}"
    read -r pixels_x pixels_y < <(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    demo_click "$window" $(((2 * x + width) * pixels_x / 522)) $(((2 * y + height) * pixels_y / 364))
}

# until_gone : waits until the window has gone while the program runs on.
until_gone() {
    for _ in $(seq $((patience * 10))); do
        xwininfo -id "$window" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    fail "window $window still shown after $patience s"
}

# still : a second later the program runs on, and the demo's window has not shown.
still() {
    sleep 1
    demo_has_window_named "$demo_name" && fail "the demo's window was opened"
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended"
}

# step STEP : one thing the user does, or waits for.
step() {
    local what=${1%% *} argument=${1#* }
    case $what in
        dialog) window=$(demo_window "$dialog_name") || exit 1 ;;
        demo) window=$(demo_window "$demo_name") || exit 1 ;;
        box) window=$(demo_window "^$argument\$") || exit 1 ;;
        click) click "$argument" ;;
        key) sleep 0.5 && demo_key "$window" $argument ;;  # Wine takes keys once the window is drawn
        # A click into the window: after the boxes, Wine without a window manager gives the keys to
        # the demo's window only once it is clicked, as a viewer would.
        focus) demo_click "$window" 100 100 ;;
        close) demo_close "$window" ;;
        gone) until_gone ;;
        no_demo) expect_end_without_window "$demo_name" ;;
        still) still ;;
        title) expect_eq "$(xdotool getwindowname "$window")" "$argument" "the window's title" ;;
        wait_line) expect_output_soon stdout "$argument" ;;
        ends) demo_wait 15 ;;  # at once, long before the production's own end
        *) fail "unknown step: $1" ;;
    esac
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name damaged environment options steps expected_exit lines boxes <<<"$entry"
    started=$SECONDS
    folder=$work_dir/${name//[^a-z]/_}
    mkdir -p "$folder"
    cp -rs "$programs/data" "$folder/"
    [ -n "$damaged" ] && damage "$folder" $damaged
    cd "$folder" || exit 1
    # shellcheck disable=SC2086 # the environment and the options are words
    demo_start env WINEDEBUG=-all,+msgbox $environment bash "$wine_run" "$programs/kelvador.exe" $options
    IFS=';' read -ra step_list <<<"$steps"
    for one in "${step_list[@]}"; do
        step "$(sed 's/^ *//; s/ *$//' <<<"$one")"
    done
    [ -n "$demo_pid" ] && demo_wait
    expect_eq "$demo_exit" "$expected_exit" "($name) exit code"
    IFS=';' read -ra line_list <<<"$lines"
    for line in "${line_list[@]}"; do
        expect_output "${line%%:*}" "${line#*:}"
    done
    # Wine traces each message box's text as a C string.
    shown=$(sed -n 's/.*trace:msgbox:MSGBOX_OnInit L"\(.*\)"$/\1/p' "$work_dir/stderr" | paste -sd ';')
    expect_eq "$shown" "$boxes" "($name) the boxes' texts"
    echo "$name ($((SECONDS - started)) s): ok"
    cd "$work_dir" || exit 1
done
echo "user_cases: ok (${#cases[@]} cases)"

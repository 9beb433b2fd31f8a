# kelvador.exe --setup under Wine: the Win32 dialog comes first; Escape does nothing there, Enter
# presses start and the demo opens its window with the chosen settings; Alt+F4 on the dialog ends
# the program with 1 before any window of the demo.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
cd "$build_dir/windows/kelvador" || fail "no unpacked Windows build"
export SDL_AUDIODRIVER=dummy
patience=120
dialog_name='^Setup Dialog$'
demo_name='^\(demo\) -- '

# Escape, then space on the focused control (none: nothing), then Enter: start with the defaults.
demo_start bash "$wine_run" kelvador.exe --setup
dialog=$(demo_window "$dialog_name") || exit 1
demo_key "$dialog" Escape
sleep 1
demo_has_window_named "$demo_name" && fail "Escape started the demo"
kill -0 "$demo_pid" 2>/dev/null || fail "Escape ended the dialog"
demo_key "$dialog" Return
window=$(demo_window "$demo_name") || exit 1
expect_eq "$(xdotool getwindowname "$window")" "(demo) -- [640x480^32^16]" "title after Enter"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Enter and Escape"

# Alt+F4 on the dialog: the same as abort.
demo_start bash "$wine_run" kelvador.exe --setup
dialog=$(demo_window "$dialog_name") || exit 1
demo_key "$dialog" alt+F4
demo_wait
expect_eq "$demo_exit" 1 "exit code after Alt+F4 on the dialog"
echo "setup_dialog: ok"

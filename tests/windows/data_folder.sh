# Where the Windows programs find data/, under Wine. Started from the folder above (as a command
# prompt or a launcher starts kelvador\kelvador.exe), both use the data/ beside them: the demo
# says so first and plays with its pictures, and demo-capture.exe writes the picture it is asked
# for into the folder it was started in. A copy of the programs with no data/ beside them nor in
# the current folder: the demo says so first on standard error, naming its own program, and runs
# without its pictures until Escape ends it with 0; demo-capture.exe stops with exit code 2.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
unpacked=$build_dir/windows
[ -d "$unpacked/kelvador" ] || fail "no unpacked Windows build"
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run

cd "$unpacked" || exit 1
demo_start bash "$wine_run" 'kelvador\kelvador.exe' --windowed --no-sound
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code from the folder above"
head -n 1 "$work_dir/stderr" | grep -q 'no data/ folder here, so it reads the one beside the program' ||
    fail "the first line on stderr does not say which data/ is read: $(head -n 1 "$work_dir/stderr")"
expect_output stdout "(imlo) loading file: data/flyby.jpg"
expect_no_output stdout "couldnt open"
rm -f "$work_dir/still.png"
(cd "$work_dir" && bash "$wine_run" "$unpacked/kelvador/demo-capture.exe" --at 1 still.png >"$work_dir/stdout" 2>"$work_dir/stderr") ||
    fail "demo-capture.exe failed from another folder"
[ -s "$work_dir/still.png" ] || fail "demo-capture.exe did not write still.png where it was started"

programs=$work_dir/programs
mkdir -p "$programs"
cp "$unpacked"/kelvador/*.exe "$unpacked"/kelvador/*.dll "$programs/"
cd "$work_dir" || exit 1
demo_start bash "$wine_run" "$programs/kelvador.exe" --windowed --no-sound
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code without data/"
head -n 1 "$work_dir/stderr" | grep -q 'no data/ folder here.*kelvador\.exe' ||
    fail "the first line on stderr does not say that data/ is missing: $(head -n 1 "$work_dir/stderr")"
expect_output stdout "(imlo) sorry, couldnt open data/flyby.jpg!"

demo_start bash "$wine_run" "$programs/demo-capture.exe" --at 1 still.png
demo_wait
expect_eq "$demo_exit" 2 "demo-capture.exe's exit code without data/"
expect_output stderr "there is no data/ folder here"
echo "data_folder: ok"

# The Windows programs started from another folder, under Wine. From the folder above their own,
# kelvador.exe reads the data/ beside it, says so first on standard error and loads its pictures;
# a copy of the folder without data/ says that data/ is missing, naming its own folder, and runs
# without its pictures until Escape ends it with 0, and its demo-capture.exe stops with exit code 2.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
programs=$build_dir/windows/kelvador
[ -d "$programs" ] || fail "no unpacked Windows build"
cd "$work_dir" || exit 1
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run

# kelvador\kelvador.exe from the folder above, as a viewer starts it from the unpacked zip's folder.
mkdir -p above && cp -r "$programs" above/kelvador && cd above || exit 1
demo_start bash "$wine_run" kelvador/kelvador.exe --windowed --no-sound
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code from the folder above"
head -n 1 "$work_dir/stderr" | grep -q 'no data/ folder here, so it reads the one beside the program' ||
    fail "the first line on stderr does not say which data/ is read: $(head -n 1 "$work_dir/stderr")"
expect_output stdout "(imlo) loading file: data/flyby.jpg"
expect_no_output stdout "couldnt open"

rm -rf kelvador/data
demo_start bash "$wine_run" kelvador/kelvador.exe --windowed --no-sound
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code without data/"
head -n 1 "$work_dir/stderr" | grep -q 'no data/ folder here.*kelvador\.exe' ||
    fail "the first line on stderr does not say that data/ is missing: $(head -n 1 "$work_dir/stderr")"
expect_output stdout "(imlo) sorry, couldnt open data/flyby.jpg!"

demo_start bash "$wine_run" kelvador/demo-capture.exe --at 1 still.png
demo_wait
expect_eq "$demo_exit" 2 "demo-capture.exe's exit code without data/"
expect_output stderr "there is no data/ folder here"
echo "missing_data: ok"

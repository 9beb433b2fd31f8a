# The Windows programs started from a folder without data/, under Wine: kelvador.exe says so
# first on standard error, naming its own folder, and runs without its pictures until Escape ends
# it with 0; demo-capture.exe stops with exit code 2.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
programs=$build_dir/windows/kelvador
[ -d "$programs" ] || fail "no unpacked Windows build"
cd "$work_dir" || exit 1
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run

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
echo "missing_data: ok"

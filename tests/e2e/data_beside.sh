# The programs started away from their data, as a menu, a package's command or a user in the
# folder above starts them: where the current folder has no data/ but the executable's own
# folder has, demo-capture draws the golden moment into the relative path it was given, taken
# from where it was started, and the demo loads every picture; where neither has, demo-capture
# stops with 2 and says so.
. "$(dirname "$0")/lib.sh"

programs=$work_dir/programs
mkdir -p "$programs" "$work_dir/elsewhere/shots"
cp "$build_dir/demo" "$build_dir/demo-capture" "$programs/"
ln -s "$PWD/data" "$programs/data"
reference=$PWD/tests/golden/references/flyby-early.png
cd "$work_dir/elsewhere" || exit 1

"$programs/demo-capture" --fps 10 --seed 1 --at 18 shots/flyby-early.png >"$work_dir/stdout" 2>"$work_dir/stderr" ||
    fail "demo-capture beside its data failed"
"$build_dir/tests/compare_pictures" shots/flyby-early.png "$reference" "$work_dir/difference.png" >"$work_dir/compared" ||
    fail "the moment drawn away from the data is not its reference: $(cat "$work_dir/compared")"

"$build_dir/demo-capture" --at 18 nowhere.png >"$work_dir/stdout" 2>"$work_dir/stderr"
expect_eq "$?" 2 "demo-capture's exit code with data/ nowhere"
expect_output stderr "there is no data/ folder here"
[ ! -e nowhere.png ] || fail "demo-capture wrote a picture without its data"

demo_start "$programs/demo" --windowed --no-sound
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "the demo's exit code after Escape"
expect_output stdout "(imlo) loading file: data/flyby.jpg"
expect_no_output stdout "couldnt open"
expect_no_output stderr "no data/ folder"
echo "data_beside: ok"

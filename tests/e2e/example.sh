# The example production (examples/turntable) as a demo maker builds it: out of the source tree,
# against the framework that e2e_install installed alone and moved, once found by find_package and
# once by pkg-config. Each build captures the golden moments, which must match the references in
# examples/turntable/golden/ as the golden frames match theirs; the programs name the example, and
# the demo itself starts with --dev and ends on Escape.
#
# With DEMO_GOLDEN_MAKE_REFERENCES=1 it writes the references instead; look at each before you
# commit it.
. "$(dirname "$0")/lib.sh"

example=$(cd "$(dirname "$0")/../../examples/turntable" && pwd)
prefix=$build_dir/tests/installed-framework
[ -f "$prefix/lib/cmake/DemoSystem/DemoSystemConfig.cmake" ] || fail "no framework installed in $prefix (e2e_install installs it)"
program_flags=${DEMO_PROGRAM_FLAGS:-}  # a framework built with the sanitizers needs them in programs too
failures=$build_dir/example-golden     # the captures that differ, with their maps
rm -rf "$failures"

# name frame: at 10 frames a second, frame n shows the production at n / 10 s.
moments="title 10
title-fading 38
turned 60
last 99"

for way in find-package pkg-config; do
    build=$work_dir/$way
    switch=-DTURNTABLE_PKG_CONFIG=$([ $way = pkg-config ] && echo ON || echo OFF)
    cmake -S "$example" -B "$build" "$switch" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$program_flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$program_flags" >"$work_dir/$way.log" 2>&1 &&
        cmake --build "$build" -j2 >>"$work_dir/$way.log" 2>&1 || fail "the example does not build ($way): $(tail -20 "$work_dir/$way.log")"

    (cd "$example" && "$build/turntable-capture" --fps 10 --size 320x240 --to 9.9 --frames "$work_dir/frames-$way" \
        >"$work_dir/stdout" 2>"$work_dir/stderr") || fail "the example's capture failed ($way)"
    expect_output stdout "(imlo) loading file: data/vase.png"
    expect_no_output stdout "couldnt open"
    while read -r name frame; do
        captured=$work_dir/frames-$way/$(printf 'frame-%06d.png' "$frame")
        reference=$example/golden/$name.png
        if [ "${DEMO_GOLDEN_MAKE_REFERENCES:-}" = 1 ]; then
            [ $way = find-package ] && mkdir -p "$example/golden" && cp "$captured" "$reference"
            continue
        fi
        if ! "$build_dir/tests/compare_pictures" "$captured" "$reference" "$work_dir/difference.png" >"$work_dir/compared"; then
            mkdir -p "$failures"
            cp "$captured" "$failures/$name-$way-actual.png"
            [ -f "$work_dir/difference.png" ] && cp "$work_dir/difference.png" "$failures/$name-$way-difference.png"
            fail "the moment $name ($way) is not its reference: $(cat "$work_dir/compared"); see $failures"
        fi
    done <<<"$moments"
done

# Its programs introduce themselves, not the framework's first production.
cd "$example"
expect_eq "$("$work_dir/find-package/turntable" --version)" "turntable (TURNTABLE) 1.0 on the Brisane demosystem v0.1.5" "--version"
help=$("$work_dir/find-package/turntable" --help)
[[ $help == "TURNTABLE: "* && $help != *KELVADOR* ]] || fail "--help is not the example's own: $help"
capture_help=$("$work_dir/find-package/turntable-capture" --help)
[[ $capture_help == *"turntable-capture --video turntable.mp4"* && $capture_help != *demo-capture* ]] ||
    fail "the capture tool's --help does not show the example's own examples: $capture_help"
"$work_dir/find-package/turntable-capture" 2>"$work_dir/stderr" && fail "the capture tool ran without an output"
expect_output stderr "turntable-capture: say what to write"

export SDL_AUDIODRIVER=dummy
# --setup finds the dialog's module where the moved install lies, for either way of building; the
# dialog shows the example's picture, and the window carries the example's name.
for way in find-package pkg-config; do
    demo_start "$work_dir/$way/turntable" --setup --windowed
    dialog=$(demo_window '^Setup Dialog$') || exit 1
    expect_dialog_picture "$dialog" "$example/data/setup.bmp"
    demo_key "$dialog" Return
    window=$(demo_window '^\(turntable\) -- \[640x480') || exit 1
    demo_key "$window" Escape
    demo_wait
    expect_eq "$demo_exit" 0 "the example's exit code after its setup dialog ($way)"
done
demo_start "$work_dir/find-package/turntable" --windowed --dev
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "the example's exit code after Escape"
echo "example: ok"

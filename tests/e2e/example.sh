# The example productions (examples/turntable, and examples/lantern drawn with shaders) as a demo
# maker builds them: out of the source tree, against the framework that e2e_install installed
# alone and moved, once found by find_package and once by pkg-config. Each build captures the
# golden moments, which must match the references in examples/NAME/golden/ as the golden frames
# match theirs; the programs name the example, and the demos start with --dev and end on Escape.
#
# With DEMO_GOLDEN_MAKE_REFERENCES=1 it writes the references instead; look at each before you
# commit it.
. "$(dirname "$0")/lib.sh"

prefix=$build_dir/tests/installed-framework
[ -f "$prefix/lib/cmake/DemoSystem/DemoSystemConfig.cmake" ] || fail "no framework installed in $prefix (e2e_install installs it)"
program_flags=${DEMO_PROGRAM_FLAGS:-}  # a framework built with the sanitizers needs them in programs too
failures=$build_dir/example-golden     # the captures that differ, with their maps
rm -rf "$failures"

# golden_moments NAME LAST_SECONDS FIRST_LINE: builds the example both ways and compares its
# moments (examples/NAME/golden/moments.txt), its capture saying FIRST_LINE when there is one.
golden_moments() {
    local name=$1 to=$2 first_line=$3 example way build switch captured reference frame moment moments
    example=$(cd "$(dirname "$0")/../../examples/$name" && pwd)
    moments=$(grep -v '^#' "$example/golden/moments.txt")
    local option=$(echo "$name" | tr '[:lower:]' '[:upper:]')_PKG_CONFIG
    for way in find-package pkg-config; do
        build=$work_dir/$name-$way
        switch=-D$option=$([ $way = pkg-config ] && echo ON || echo OFF)
        cmake -S "$example" -B "$build" "$switch" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$program_flags" \
            -DCMAKE_EXE_LINKER_FLAGS="$program_flags" >"$work_dir/$name-$way.log" 2>&1 &&
            cmake --build "$build" -j2 >>"$work_dir/$name-$way.log" 2>&1 || fail "the example does not build ($way): $(tail -20 "$work_dir/$name-$way.log")"

        (cd "$example" && "$build/$name-capture" --fps 10 --size 320x240 --to "$to" --frames "$work_dir/frames-$name-$way" \
            >"$work_dir/stdout" 2>"$work_dir/stderr") || fail "the example's capture failed ($way)"
        [ -z "$first_line" ] || expect_output stdout "$first_line"
        expect_no_output stdout "couldnt open"
        expect_no_output stdout "(gl)"
        while read -r moment frame; do
            captured=$work_dir/frames-$name-$way/$(printf 'frame-%06d.png' "$frame")
            reference=$example/golden/$moment.png
            if [ "${DEMO_GOLDEN_MAKE_REFERENCES:-}" = 1 ]; then
                [ $way = find-package ] && mkdir -p "$example/golden" && cp "$captured" "$reference"
                continue
            fi
            if ! "$build_dir/tests/compare_pictures" "$captured" "$reference" "$work_dir/difference.png" >"$work_dir/compared"; then
                mkdir -p "$failures"
                cp "$captured" "$failures/$name-$moment-$way-actual.png"
                [ -f "$work_dir/difference.png" ] && cp "$work_dir/difference.png" "$failures/$name-$moment-$way-difference.png"
                fail "the moment $moment of $name ($way) is not its reference: $(cat "$work_dir/compared"); see $failures"
            fi
        done <<<"$moments"
    done
}

golden_moments turntable 9.9 "(imlo) loading file: data/vase.png"
golden_moments lantern 14.9 ""

# Its programs introduce themselves, not the framework's first production.
cd "$(dirname "$0")/../../examples/turntable"
expect_eq "$("$work_dir/turntable-find-package/turntable" --version)" "turntable (TURNTABLE) 1.0 on the Brisane demosystem v0.1.5" "--version"
help=$("$work_dir/turntable-find-package/turntable" --help)
[[ $help == "TURNTABLE: "* && $help != *KELVADOR* ]] || fail "--help is not the example's own: $help"
capture_help=$("$work_dir/turntable-find-package/turntable-capture" --help)
[[ $capture_help == *"turntable-capture --video turntable.mp4"* && $capture_help != *demo-capture* ]] ||
    fail "the capture tool's --help does not show the example's own examples: $capture_help"
"$work_dir/turntable-find-package/turntable-capture" 2>"$work_dir/stderr" && fail "the capture tool ran without an output"
expect_output stderr "turntable-capture: say what to write"

export SDL_AUDIODRIVER=dummy
# --setup finds the dialog's module where the moved install lies, for either way of building; the
# dialog shows the example's picture, and the window carries the example's name.
for way in find-package pkg-config; do
    demo_start "$work_dir/turntable-$way/turntable" --setup --windowed
    dialog=$(demo_window '^Setup Dialog$') || exit 1
    expect_dialog_picture "$dialog" "$PWD/data/setup.bmp"
    demo_key "$dialog" Return
    window=$(demo_window '^\(turntable\) -- \[640x480') || exit 1
    demo_key "$window" Escape
    demo_wait
    expect_eq "$demo_exit" 0 "the example's exit code after its setup dialog ($way)"
done
demo_start "$work_dir/turntable-find-package/turntable" --windowed --dev
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "the example's exit code after Escape"

# The shader example in --dev, on its debug context: a saved shader is compiled again before the
# next frame; a broken save says its file and line and the demo plays on with the last good
# program; the mended file compiles again. Run from a copy of data/, which the test changes (its
# console is a file, line-buffered so that the test can wait for each line).
copy=$work_dir/lantern-copy
mkdir -p "$copy" && cp -r ../lantern/data "$copy/" && cd "$copy"
"${line_buffered[@]}" "$work_dir/lantern-find-package/lantern" --windowed --dev >"$work_dir/stdout" 2>"$work_dir/stderr" </dev/null &
demo_pid=$!
window=$(demo_window) || exit 1
demo_key "$window" p
shader=data/shaders/finish.frag
line=$(grep -n 'seen \*= 1.0 - 0.9' "$shader" | cut -d: -f1)
cp "$shader" "$work_dir/finish.good"
sed 's/seen \*= 1.0 - 0.9 \*/seen *= nowhere */' "$work_dir/finish.good" >"$work_dir/finish.broken"
sleep 0.5
cp "$work_dir/finish.broken" "$shader"
expect_output_soon stdout "(gl) $shader:$line: error"
kill -0 "$demo_pid" 2>/dev/null || fail "a broken shader ended the demo"
cp "$work_dir/finish.good" "$shader"
expect_output_soon stdout "(gl) $shader compiled again"
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "the shader example's exit code after the reloads"
# The debug context found no fault of the framework's own drawing (the overlay's included).
expect_output stdout "(gl) debug context: OpenGL"
expect_no_output stdout "(gl) api, "
said=$(grep -F "(gl) $shader" "$work_dir/stdout" | cut -c1-60)
[[ "$said" == "(gl) $shader:$line: error"*$'\n'"(gl) $shader compiled again" ]] ||
    fail "the shader's console lines: got
$(grep -F '(gl)' "$work_dir/stdout")"
echo "example: ok"

# Installing into a prefix puts every file in its standard place, and the installed command starts
# the demo from any directory with all of its data. The framework installs alone too, without
# anything of KELVADOR, and its install may move: moved, it builds a production of its own, found
# by find_package and by pkg-config alike, which captures a frame, from its data folder and from
# beside the program. The moved framework stays in the build folder (tests/installed-framework/)
# for the example production's test, which builds on it.
. "$(dirname "$0")/lib.sh"

# From a copy of the build folder's install scripts: an install records what it wrote in the
# build folder it runs from, and the README's uninstall line reads build/install_manifest.txt,
# which this test must leave as the user's own install made it. The copy still installs the
# programs of the real build folder.
install_from=$work_dir/build
manifest_before=$(cat "$build_dir/install_manifest.txt" 2>/dev/null || echo none)
(cd "$build_dir" && find . -name cmake_install.cmake) | while read -r script; do
    mkdir -p "$install_from/$(dirname "$script")"
    sed -e "s#include(\"$build_dir/#include(\"$install_from/#" -e "s#file(WRITE \"$build_dir/#file(WRITE \"$install_from/#" \
        "$build_dir/$script" >"$install_from/$script"
done
prefix=$build_dir/tests/installed
rm -rf "$prefix"
cmake --install "$install_from" --prefix "$prefix" >/dev/null || fail "the install failed"
expect_eq "$(cat "$build_dir/install_manifest.txt" 2>/dev/null || echo none)" "$manifest_before" "build/install_manifest.txt"
[ -s "$install_from/install_manifest.txt" ] || fail "the copy recorded no install"
for file in libexec/kelvador/demo bin/kelvador bin/demo-capture lib/demosystem/demo-gtk-dialog.so share/kelvador/data/soundtrack.mp3 share/kelvador/data/text/flyby_ever.png \
            share/icons/hicolor/256x256/apps/kelvador.png share/icons/hicolor/48x48/apps/kelvador.png \
            share/icons/hicolor/32x32/apps/kelvador.png share/applications/kelvador.desktop; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# The program itself is no command: a generic `demo` on the PATH could clash with another's.
[ -e "$prefix/bin/demo" ] && fail "bin/demo is installed: the launcher is the only command"
desktop-file-validate "$prefix/share/applications/kelvador.desktop" || fail "the desktop entry does not validate"
expect_output_in() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"; }
expect_output_in "$prefix/share/applications/kelvador.desktop" "Path=$prefix/share/kelvador"
expect_output_in "$prefix/share/applications/kelvador.desktop" "Exec=$prefix/bin/kelvador"

expect_output_in "$prefix/share/applications/kelvador.desktop" "Exec=$prefix/bin/kelvador --windowed"
expect_eq "$("$prefix/bin/kelvador" --version)" "$("$build_dir/demo" --version)" "the launcher passes its options on"

export SDL_AUDIODRIVER=dummy
cd /
demo_start "$prefix/bin/kelvador"
window=$(demo_window) || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape"
expect_output stdout "(imlo) loading file: data/flyby.jpg"
expect_no_output stdout "couldnt open"
# The framework alone, then moved elsewhere.
framework=$build_dir/tests/installed-framework
rm -rf "$framework" "$work_dir/framework"
cmake --install "$install_from" --prefix "$work_dir/framework" --component framework >/dev/null ||
    fail "the framework alone did not install"
[ -f "$work_dir/framework/lib/demosystem/demo-gtk-dialog.so" ] || fail "the framework came without its dialog module"
for file in bin libexec share/kelvador share/applications share/man share/doc/kelvador; do
    [ -e "$work_dir/framework/$file" ] && fail "the framework's install carries KELVADOR's $file"
done
mv "$work_dir/framework" "$framework"

# A production of its own against the moved framework, built both ways, each run as the
# capture tool in an empty data folder: the frame at 1 s is half red, half blue.
prefix=$framework
tiny_source=$(cd "$(dirname "$0")/tinyProduction" && pwd)
# DEMO_PROGRAM_FLAGS: what a program of a framework built with the sanitizers needs too.
program_flags=${DEMO_PROGRAM_FLAGS:-}
cmake -S "$tiny_source" -B "$work_dir/tiny-cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$program_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$program_flags" >"$work_dir/tiny-cmake.log" 2>&1 &&
    cmake --build "$work_dir/tiny-cmake" >>"$work_dir/tiny-cmake.log" 2>&1 || fail "find_package(DemoSystem) could not build a production: $(tail -20 "$work_dir/tiny-cmake.log")"
# The package says its version: a request for another major version is turned down by name.
wants_two=$work_dir/wants-2
mkdir -p "$wants_two"
printf 'cmake_minimum_required(VERSION 3.18)\nproject(wants NONE)\nfind_package(DemoSystem 2 REQUIRED)\n' >"$wants_two/CMakeLists.txt"
cmake -S "$wants_two" -B "$wants_two/build" -DCMAKE_PREFIX_PATH="$prefix" >"$wants_two.log" 2>&1 &&
    fail "find_package(DemoSystem 2) took the installed framework"
grep -q 'version: 1\.0\.0' "$wants_two.log" || fail "find_package(DemoSystem 2) did not say the version it found: $(tail -20 "$wants_two.log")"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs demosystem) || fail "pkg-config does not know demosystem"
# shellcheck disable=SC2086  # the flags are words
c++ -std=c++17 $program_flags -o "$work_dir/tiny-pkg-config" "$tiny_source/tiny.cpp" $flags 2>"$work_dir/tiny-pkg-config.log" ||
    fail "pkg-config could not build a production: $(tail -20 "$work_dir/tiny-pkg-config.log")"
# Only the public headers are installed: a production's include of an internal one (the platform's
# test hooks, by either of its names) does not compile.
cflags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags demosystem)
while read -r header compiles; do
    # shellcheck disable=SC2086  # the flags are words
    if printf '#include "%s"\n' "$header" | c++ -std=c++17 -fsyntax-only $cflags -x c++ - 2>/dev/null; then
        [ "$compiles" = yes ] || fail "an installed production can include $header"
    else
        [ "$compiles" = no ] || fail "an installed production cannot include $header"
    fi
done <<'HEADERS'
demosystem/platform/events.h yes
demosystem/platform/seam.h no
platform/seam.h no
HEADERS
mkdir -p "$work_dir/tiny-run/data"
for tiny in "$work_dir/tiny-cmake/tiny" "$work_dir/tiny-pkg-config"; do
    (cd "$work_dir/tiny-run" && "$tiny" --at 1 frame.png >/dev/null 2>&1) || fail "$tiny could not capture a frame"
    colour=$(/usr/bin/python3 -c 'import sys; from PIL import Image; print(*Image.open(sys.argv[1]).convert("RGB").getpixel((320, 240)))' \
        "$work_dir/tiny-run/frame.png") || fail "$tiny wrote no frame"
    read -r red green blue <<<"$colour"
    [ "$red" -gt 100 ] && [ "$red" -lt 155 ] && [ "$green" -lt 10 ] && [ "$blue" -gt 100 ] && [ "$blue" -lt 155 ] ||
        fail "$tiny drew $colour at 1 s, not half red and half blue"
    rm -f "$work_dir/tiny-run/frame.png"
done
# Started from a folder without data/, it reads the one beside the program, and says which; what
# it writes still goes where it was asked to.
mkdir -p "$work_dir/shipped/data" "$work_dir/elsewhere"
cp "$work_dir/tiny-pkg-config" "$work_dir/shipped/tiny"
(cd "$work_dir/elsewhere" && "$work_dir/shipped/tiny" --at 1 frame.png >/dev/null 2>"$work_dir/stderr") ||
    fail "the program did not run from another folder: $(cat "$work_dir/stderr")"
expect_output stderr "demo-capture: no data/ folder here, so it reads the one beside the program: $work_dir/shipped/data/"
[ -f "$work_dir/elsewhere/frame.png" ] || fail "the frame was not written where it was asked to"
echo "install: ok"

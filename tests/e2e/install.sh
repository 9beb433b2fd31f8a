# Installing into a prefix puts every file in its standard place, and the installed command starts
# the demo from any directory with all of its data.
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
prefix=$work_dir/prefix
cmake --install "$install_from" --prefix "$prefix" >/dev/null || fail "the install failed"
expect_eq "$(cat "$build_dir/install_manifest.txt" 2>/dev/null || echo none)" "$manifest_before" "build/install_manifest.txt"
[ -s "$install_from/install_manifest.txt" ] || fail "the copy recorded no install"
for file in bin/demo bin/kelvador bin/demo-capture lib/kelvador/demo-gtk-dialog.so share/kelvador/data/soundtrack.mp3 share/kelvador/data/text/flyby_ever.png \
            share/icons/hicolor/256x256/apps/kelvador.png share/icons/hicolor/48x48/apps/kelvador.png \
            share/icons/hicolor/32x32/apps/kelvador.png share/applications/kelvador.desktop; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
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
echo "install: ok"

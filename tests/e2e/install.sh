# Installing into a prefix puts every file in its standard place, and the installed command starts
# the demo from any directory with all of its data.
. "$(dirname "$0")/lib.sh"

prefix=$work_dir/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "the install failed"
for file in bin/demo bin/kelvador bin/demo-capture lib/kelvador/demo-gtk-dialog.so share/kelvador/data/soundtrack.mp3 share/kelvador/data/text/flyby_ever.png \
            share/icons/hicolor/256x256/apps/kelvador.png share/icons/hicolor/48x48/apps/kelvador.png \
            share/icons/hicolor/32x32/apps/kelvador.png share/applications/kelvador.desktop; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
desktop-file-validate "$prefix/share/applications/kelvador.desktop" || fail "the desktop entry does not validate"
expect_output_in() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"; }
expect_output_in "$prefix/share/applications/kelvador.desktop" "Path=$prefix/share/kelvador"
expect_output_in "$prefix/share/applications/kelvador.desktop" "Exec=$prefix/bin/kelvador"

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

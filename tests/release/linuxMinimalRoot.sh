# The Linux release archives tried where their README says they run, as a user who is not root:
# in a Debian 11 root with nothing but an X server, Mesa and ALSA (lib.sh), on the test's X
# server, every library of every program is found; KELVADOR's demo-capture draws the golden
# moments and its demo covers the screen with its picture centred (read back from the X server)
# and ends on Escape with 0; TURNTABLE's capture tool, started from the folder above, draws its
# moment where it is asked to. The setup dialog, which needs GTK 3 besides, is tried in a minimal
# Debian 12 desktop that has it.
. "$(dirname "$0")/lib.sh"

archive_root=$(archive_root) || fail "the archive's root was not made"
desktop_root=$(minimal_desktop_root) || fail "the minimal desktop root was not made"
home=$(player_home)
binds=(--bind /tmp/.X11-unix /tmp/.X11-unix --bind "$home" /home/player)

# KELVADOR, unpacked as /opt/kelvador.
unpack "$(archive_of kelvador)"
kelvador=(--bind "$folder" /opt/kelvador "${binds[@]}")
in_archive_root() { in_root "$archive_root" "${kelvador[@]}" --player "$@"; }

# Each program, with every library it loads, those in lib/ included, in both roots; the dialog's
# module, which needs GTK 3, in the desktop's.
for file in demo demo-capture demo@desktop lib/demosystem/demo-gtk-dialog.so@desktop; do
    root=$archive_root
    [[ $file == *@desktop ]] && root=$desktop_root file=${file%@desktop}
    missing=$(in_root "$root" "${kelvador[@]}" --player ldd "/opt/kelvador/$file" | grep 'not found') &&
        fail "$file lacks: $missing"
done

# The golden moments, compared by the golden test itself with the release's demo-capture in its
# place, writing into the player's home.
capture_build=$home/capture-build
mkdir -p "$capture_build/golden"
chown -R 1000:1000 "$capture_build"
cat >"$capture_build/demo-capture" <<SCRIPT
#!/usr/bin/env bash
. "$PWD/packaging/linux/debianRoot.sh"
in_root $(printf '%q ' "$archive_root" "${kelvador[@]}" --bind "$capture_build" "$capture_build") --player \
    sh -c 'cd /opt/kelvador && exec ./demo-capture "\$@"' - "\$@"
SCRIPT
chmod +x "$capture_build/demo-capture"
DEMO_BUILD_DIR=$capture_build "$build_dir/tests/golden_frame_tests" --gtest_filter='GoldenFrames.*' \
    >"$work_dir/stdout" 2>&1 || fail "the release's demo-capture does not draw the golden moments"

export SDL_AUDIODRIVER=dummy
demo_start in_archive_root /opt/kelvador/kelvador
window=$(window_named '^\(demo\) -- ') || exit 1
expect_picture_letterboxed
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after Escape"
expect_output stdout "(imlo) loading file: data/flyby.jpg"
expect_no_output stdout "couldnt open"

# The setup dialog's module is found in lib/demosystem/; start opens the demo.
demo_start in_root "$desktop_root" "${kelvador[@]}" --player /opt/kelvador/kelvador --setup
dialog=$(window_named '^Setup Dialog$') || exit 1
demo_key "$dialog" Return
window=$(window_named '^\(demo\) -- ') || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "exit code after the dialog and Escape"

# TURNTABLE, unpacked into the player's home: its capture tool, started from there (the folder
# above its own) with a path from there, draws the moment its reference shows, where it is asked.
unpack "$(archive_of turntable)"
turntable=("${binds[@]}" --bind "$folder" /home/player/turntable --player)
for file in turntable turntable-capture; do
    missing=$(in_root "$archive_root" "${turntable[@]}" ldd "turntable/$file" | grep 'not found') &&
        fail "turntable's $file lacks: $missing"
done
in_root "$archive_root" "${turntable[@]}" turntable/turntable-capture --fps 10 --size 320x240 --at 6 turned.png \
    >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "turntable-capture failed"
expect_same_picture "$home/turned.png" examples/turntable/golden/turned.png
echo "linux release: ok"

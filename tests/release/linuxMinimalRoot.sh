# The Linux release archives tried where their README says they run, as a user who is not root:
# in a Debian 11 root with nothing but an X server, Mesa and ALSA (lib.sh), on the test's X
# server, every library of every program is found; KELVADOR's demo-capture draws the golden
# moments and its demo covers the screen with its picture centred (read back from the X server)
# and ends on Escape with 0; its SDL_mixer plays an MP3, an Ogg Vorbis file, a tracker module and
# a WAV file; TURNTABLE's capture tool, started from the folder above, draws its moment where it is
# asked to, and so does LANTERN's, through its shaders on a 3.3 core profile. The setup dialog,
# which needs GTK 3 besides, is tried in a minimal Debian 12 desktop that has it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/sounds.sh"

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

# Each sound format through lib/'s SDL_mixer, by the sound player (../support/soundPlayer/) built in
# the build root against the demo system that the releases of TURNTABLE and LANTERN installed
# into build-release/framework/, put beside lib/, with SDL's disk audio driver.
build_root=$(linux_build_root) || fail "the build root was not made"
mkdir -p "$work_dir/player"
in_root "$build_root" --bind "$PWD" /src --bind "$work_dir/player" /player sh -c 'cmake -S /src/tests/support/soundPlayer \
    -B /player -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="/opt/bookworm;/src/build-release/framework" \
    -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON -DCMAKE_INSTALL_RPATH=\$ORIGIN/lib && cmake --build /player' \
    >"$work_dir/player.log" 2>&1 || fail "the sound player does not build: $(tail -20 "$work_dir/player.log")"
cp "$work_dir/player/sound-player" "$folder/"
make_sounds "$home/sounds"
chown -R 1000:1000 "$home/sounds"
for kind in $sound_kinds; do
    SDL_AUDIODRIVER=disk in_archive_root env SDL_DISKAUDIOFILE=/home/player/$kind.raw \
        /opt/kelvador/sound-player "sounds/sound.$kind" 2 >"$work_dir/stdout" 2>"$work_dir/stderr" ||
        fail "the $kind file does not play (error $?): $(cat "$work_dir/stderr")"
    expect_sound "$home/$kind.raw" $kind
done

# The example productions, each unpacked into the player's home: every program finds its
# libraries, and the capture tool, started from there (the folder above its own) with a path from
# there, draws the moment its reference shows, where it is asked, without a (gl) line: TURNTABLE's
# turning vase, and LANTERN's glow, drawn by its three shader passes on Mesa's 3.3 core profile.
# name seconds reference
examples="turntable 6 examples/turntable/golden/turned.png
lantern 10 examples/lantern/golden/glow.png"
while read -r name seconds reference; do
    unpack "$(archive_of "$name")"
    production=("${binds[@]}" --bind "$folder" "/home/player/$name" --player)
    for file in "$name" "$name-capture"; do
        missing=$(in_root "$archive_root" "${production[@]}" ldd "$name/$file" | grep 'not found') &&
            fail "$name's $file lacks: $missing"
    done
    in_root "$archive_root" "${production[@]}" "$name/$name-capture" --fps 10 --size 320x240 --at "$seconds" \
        "$name.png" >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "$name-capture failed: $(cat "$work_dir/stderr")"
    expect_no_output stdout "(gl)"
    expect_same_picture "$home/$name.png" "$reference"
done <<<"$examples"
echo "linux release: ok"

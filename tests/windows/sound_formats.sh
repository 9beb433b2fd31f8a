# The sound formats a production's soundtrack may have play on Windows as on Linux: MP3, OGG
# Vorbis, a tracker module and WAV, each through the DLLs of KELVADOR's Windows folder, under Wine,
# by a small program built against the demo system installed for Windows (../support/soundPlayer/)
# with SDL's disk audio driver, whose file must then hold sound and not silence (the files and the
# check: ../support/sounds.sh).
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../support/sounds.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
here=$(cd "$(dirname "$0")" && pwd)
repository=$PWD
dependencies=$(packaging/windows/dependencies.sh 2>/dev/null | tail -n 1)
framework=$repository/build-windows/framework  # installed by the release of TURNTABLE
[ -f "$framework/lib/cmake/DemoSystem/DemoSystemConfig.cmake" ] || fail "no demo system installed for Windows in $framework"
headers=$repository/build-windows/headers

player=$work_dir/player
cmake -S "$here/../support/soundPlayer" -B "$player" -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64-x86_64.cmake" \
    -DWINDOWS_DEPENDENCIES="$dependencies;$framework" -DCLI11_DIR="$headers/share/cmake/CLI11" \
    -DCMAKE_BUILD_TYPE=Release >"$work_dir/player.log" 2>&1 && cmake --build "$player" >>"$work_dir/player.log" 2>&1 ||
    fail "the sound player does not build: $(tail -20 "$work_dir/player.log")"
cp "$build_dir"/windows/kelvador/*.dll "$player/"

sounds=$work_dir/sounds
make_sounds "$sounds"

for kind in $sound_kinds; do
    audio=$work_dir/$kind.raw
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio bash "$wine_run" "$player/sound-player.exe" "$sounds/sound.$kind" 2 \
        >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "the $kind file does not play (error $?)"
    expect_sound "$audio" $kind
    echo "$kind: plays"
done
echo "sound_formats: ok"

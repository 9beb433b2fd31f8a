# The sound formats a production's soundtrack may have play on Windows as on Linux: MP3, OGG
# Vorbis, a tracker module and WAV, each through the DLLs of KELVADOR's Windows folder, under Wine,
# by a small program built against the demo system installed for Windows (soundPlayer/) with
# SDL's disk audio driver, whose file must then hold sound and not silence. The files are made
# here: the OGG and the WAV by ffmpeg from the soundtrack, the module (four channels, one looped
# square wave, ProTracker's "M.K.") written byte by byte.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
here=$(cd "$(dirname "$0")" && pwd)
repository=$PWD
dependencies=$(packaging/windows/dependencies.sh 2>/dev/null | tail -n 1)
framework=$repository/build-windows/framework  # installed by the release of TURNTABLE
[ -f "$framework/lib/cmake/DemoSystem/DemoSystemConfig.cmake" ] || fail "no demo system installed for Windows in $framework"
headers=$repository/build-windows/headers

player=$work_dir/player
cmake -S "$here/soundPlayer" -B "$player" -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64-x86_64.cmake" \
    -DWINDOWS_DEPENDENCIES="$dependencies;$framework" -DCLI11_DIR="$headers/share/cmake/CLI11" \
    -DCMAKE_BUILD_TYPE=Release >"$work_dir/player.log" 2>&1 && cmake --build "$player" >>"$work_dir/player.log" 2>&1 ||
    fail "the sound player does not build: $(tail -20 "$work_dir/player.log")"
cp "$build_dir"/windows/kelvador/*.dll "$player/"

sounds=$work_dir/sounds
mkdir -p "$sounds"
cp data/soundtrack.mp3 "$sounds/sound.mp3"
ffmpeg -loglevel error -i data/soundtrack.mp3 -t 3 -c:a libvorbis "$sounds/sound.ogg" || fail "ffmpeg made no OGG"
ffmpeg -loglevel error -i data/soundtrack.mp3 -t 3 "$sounds/sound.wav" || fail "ffmpeg made no WAV"
/usr/bin/python3 - "$sounds/sound.mod" <<'PY'
import struct, sys
wave = bytes([100] * 16 + [156] * 16)  # signed 8-bit square wave, one period, looped
samples = struct.pack(">22sHBBHH", b"square", len(wave) // 2, 0, 64, 0, len(wave) // 2)
samples += struct.pack(">22sHBBHH", b"", 0, 0, 0, 0, 1) * 30
rows = b""
for row in range(64):  # C-2 of sample 1 on every fourth row of channel 1, the other channels empty
    note = struct.pack(">BBBB", 0, 214, 0x10, 0) if row % 4 == 0 else bytes(4)
    rows += note + bytes(12)
module = b"turntable test".ljust(20, b"\0") + samples + bytes([1, 127]) + bytes(128) + b"M.K." + rows + wave
open(sys.argv[1], "wb").write(module)
PY

for kind in mp3 ogg mod wav; do
    audio=$work_dir/$kind.raw
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio bash "$wine_run" "$player/sound-player.exe" "$sounds/sound.$kind" 2 \
        >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "the $kind file does not play (error $?)"
    /usr/bin/python3 - "$audio" <<'PY' || fail "the $kind file played silence"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 256)
sys.exit(0 if loud > len(samples) // 100 else 1)
PY
    echo "$kind: plays"
done
echo "sound_formats: ok"

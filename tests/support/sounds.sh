# The sound formats a production's soundtrack may have, as files, and the check that one played:
# shared by the releases' tests, which play them through each release's own SDL_mixer with
# SDL's disk audio driver (the sound player in soundPlayer/, built against the installed demo
# system). Sourced.
#   make_sounds FOLDER      writes sound.mp3 (the soundtrack), sound.ogg and sound.wav (three
#                           seconds of it, by ffmpeg) and sound.mod (four channels, one looped
#                           square wave, ProTracker's "M.K.", written byte by byte) into FOLDER
#   expect_sound RAW KIND   fails unless the disk driver's file RAW holds sound, not silence
sound_kinds="mp3 ogg mod wav"

make_sounds() {
    mkdir -p "$1"
    cp data/soundtrack.mp3 "$1/sound.mp3"
    ffmpeg -loglevel error -y -i data/soundtrack.mp3 -t 3 -c:a libvorbis "$1/sound.ogg" || fail "ffmpeg made no OGG"
    ffmpeg -loglevel error -y -i data/soundtrack.mp3 -t 3 "$1/sound.wav" || fail "ffmpeg made no WAV"
    /usr/bin/python3 - "$1/sound.mod" <<'PY'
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
}

expect_sound() {
    /usr/bin/python3 - "$1" <<'PY' || fail "the $2 file played silence"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 256)
sys.exit(0 if loud > len(samples) // 100 else 1)
PY
}

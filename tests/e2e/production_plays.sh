# The whole production: the real demo plays its 30 seconds with sound and ends by itself with 0.
. "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work_dir/audio.raw"

demo_start
demo_window >/dev/null || exit 1
demo_wait 90
expect_eq "$demo_exit" 0 "exit code after the 30 seconds"

# Every picture is loaded; the last two title slots have no name of their own.
for title in data/kelvador.png data/credits.png data/text/get_ready.png data/text/for_a.png \
    data/text/world.png data/text/premiere.png data/text/behold.png data/text/first_2d.png; do
    grep -qE "^\(imlo\) loading file: $title into texture [1-9][0-9]*$" "$work_dir/stdout" ||
        fail "stdout lacks the load of $title into a texture of its own"
done
expect_output stdout "(imlo) loading file: data/text/take_that.png into texture 0"
expect_output stdout "(imlo) loading file: data/text/flyby_ever.png into texture 0"
expect_output stdout "(imlo) loading file: data/illum.png into texture"
expect_output stdout "(imlo) loading file: data/flyby.jpg into texture"
expect_no_output stdout "(ERROR)"
expect_no_output stderr "FLONKADONK"

# The disk driver wrote what was played: 16-bit samples, and not silence.
[ -s "$work_dir/audio.raw" ] || fail "no audio was written"
python3 - "$work_dir/audio.raw" <<'PY' || fail "the audio is silence"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 256)
print(f"audio: {len(samples) // 2 / 44100:.1f} s of stereo, {loud} samples above 256")
sys.exit(0 if loud > len(samples) // 100 else 1)
PY
echo "production_plays: ok"

# TURNTABLE's Windows folder, as scripts/release made it from the example's own project built
# against the installed framework, under Wine and started from the folder above: its capture
# tool's moments match the example's references (examples/turntable/golden/) as on Linux, the
# programs name themselves, the capture tool's help and messages say what holds on Windows, and
# the demo plays fullscreen to its end by itself with exit code 0,
# its picture moving until it leaves the screen at once.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
screen_clears=$(cd "$(dirname "$0")" && pwd)/screenClears.py
references=$(cd "$(dirname "$0")/../../examples/turntable/golden" && pwd)
cd "$build_dir/windows" || exit 1
[ -d turntable ] || fail "no unpacked Windows build of TURNTABLE"
export SDL_AUDIODRIVER=dummy
patience=120  # Wine starts its own services on the first run

# name frame: at 10 frames a second, frame n shows the production at n / 10 s (as tests/e2e/example.sh).
moments="title 10
title-fading 38
turned 60
last 99"
bash "$wine_run" 'turntable\turntable-capture.exe' --fps 10 --size 320x240 --to 9.9 --frames "$work_dir/frames" \
    >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "turntable-capture.exe failed"
expect_output stdout "(imlo) loading file: data/vase.png"
while read -r name frame; do
    captured=$work_dir/frames/$(printf 'frame-%06d.png' "$frame")
    "$build_dir/tests/compare_pictures" "$captured" "$references/$name.png" "$work_dir/difference.png" >"$work_dir/compared" ||
        fail "the moment $name is not its reference: $(cat "$work_dir/compared")"
done <<<"$moments"
expect_eq "$(bash "$wine_run" 'turntable\turntable.exe' --version | tr -d '\r')" \
    "turntable (TURNTABLE) 1.0 on the Brisane demosystem v0.1.5" "--version"
# The capture tool says what holds on Windows: a video needs ffmpeg.exe, which the folder lacks.
help=$(bash "$wine_run" 'turntable\turntable-capture.exe' --help)
[[ $help == *"needs ffmpeg.exe on the PATH"* && $help != *apt-get* ]] || fail "the capture tool's help: $help"
bash "$wine_run" 'turntable\turntable-capture.exe' --video "$work_dir/turn.mp4" >"$work_dir/stdout" 2>"$work_dir/stderr" &&
    fail "a video was made without ffmpeg.exe"
expect_output stderr "videos need ffmpeg.exe, and there is none on the PATH"
expect_no_output stderr "apt-get"

demo_start bash "$wine_run" 'turntable\turntable.exe'
window=$(demo_window) || exit 1
read -r dark changed < <(/usr/bin/python3 "$screen_clears" 30) || fail "the demo's picture never left the screen"
stale=$(awk -v a="$changed" -v b="$dark" 'BEGIN { printf "%.2f", b - a }')
awk -v s="$stale" 'BEGIN { exit !(s < 1) }' || fail "the last picture stayed $stale s on the screen after the end"
demo_wait
expect_eq "$demo_exit" 0 "exit code at the end"
echo "turntable: ok (the end's last picture left the screen after $stale s)"

# Sound faults, one run each, side by side: the soundtrack missing, empty or no audio at all, and
# no audio device (a driver that does not exist, or one that cannot open its output). Each
# failing sound call shows a "FLONKADONK" box with its error text; the test presses Return on
# every box as a user would, and each run then plays silently to its end with exit code 0.
# The boxes' texts are read by preloading boxLog.so, which notes each box before showing it.
. "$(dirname "$0")/runs.sh"

box_log_library=$build_dir/tests/boxLog.so
[ -f "$box_log_library" ] || fail "$box_log_library is not built"
# In the sanitizer build the recorder is preloaded ahead of AddressSanitizer's runtime, which is
# harmless here (it only wraps the box call) but refused unless the order check is off.
[ "${DEMO_SANITIZED:-0}" = 1 ] && export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
no_init='This command failed because FSOUND_Init was not called'

# name | what is done to the soundtrack | audio driver variables | the boxes, in order
cases=(
    "missing|rm|SDL_AUDIODRIVER=dummy|File not found"
    "empty|: >|SDL_AUDIODRIVER=dummy|Unknown file format"
    "not_audio|cp README.md|SDL_AUDIODRIVER=dummy|Unknown file format"
    "no_such_driver||SDL_AUDIODRIVER=no_such_driver|Error initializing output device.;$no_init"
    "output_fails||SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/folder/out.raw|Error initializing output device.;$no_init"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name action driver boxes <<<"$entry"
    run_prepare "$name"
    soundtrack=$(run_file "$name" data/soundtrack.mp3)
    case $action in
        rm) rm "$soundtrack" ;;
        ': >') : >"$soundtrack" ;;
        cp*) cp "$repo_dir/${action#cp }" "$soundtrack" ;;
    esac
    # shellcheck disable=SC2086 # the driver variables are words
    run_start "$name" LD_PRELOAD="$box_log_library" BOX_LOG="$work_dir/$name/boxes" $driver
done

# Dismisses every box that shows, as long as a run is still going.
(
    while :; do
        alive=0
        for name in "${run_names[@]}"; do kill -0 "$(run_pid "$name")" 2>/dev/null && alive=1; done
        [ $alive = 1 ] || break
        # (SDL names the box in UTF-8 only, which xdotool's search does not read.)
        for box in $(xwininfo -root -children 2>/dev/null | awk '/"FLONKADONK"/ { print $1 }'); do
            send_keys "$box" Return 2>/dev/null
        done
        sleep 0.3
    done
) &
dismisser=$!
runs_wait 240
wait "$dismisser"

for entry in "${cases[@]}"; do
    IFS='|' read -r name action driver boxes <<<"$entry"
    expected=$(tr ';' '\n' <<<"$boxes" | sed 's/^/FLONKADONK\t/')
    shown=$(cat "$work_dir/$name/boxes" 2>/dev/null)
    [ "$shown" = "$expected" ] || run_fail "$name" "boxes shown:
$shown
expected:
$expected"
    run_expect_full "$name"
    run_expect_clean "$name"
done
echo "sound_faults: ok (${#cases[@]} runs)"

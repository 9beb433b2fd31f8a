# One whole run of the demo, as it ships, to its end: exit code 0, no process or window left,
# and its resident memory does not grow while it plays. The memory is sampled every second
# from the end of start-up; the median of the first five samples is compared with the median of
# the last five. The tolerance, 8 MiB, is for what grows once, not per frame: llvmpipe compiles
# and keeps code for each new combination of drawing state it meets, and a texture's memory is
# first touched when a scene first shows it (1 to 3 MiB in each of 20 runs here). Nothing of
# ours is allocated per frame, and a leak of as little as one 640 x 480 layer texture per frame
# would pass 8 MiB within a second.
# In the sanitizer build only the run itself is checked: AddressSanitizer keeps freed memory
# back in quarantine, so there the resident size says nothing about leaks.
. "$(dirname "$0")/runs.sh"

tolerance_kib=8192
sanitized=${DEMO_SANITIZED:-0}

run_prepare full
# Line-buffered output shows when the last picture is being loaded, the end of start-up.
[ "$sanitized" = 1 ] || run_prefix=(stdbuf -oL)
run_start full SDL_AUDIODRIVER=dummy
pid=$(run_pid full)

samples=()
if [ "$sanitized" != 1 ]; then
    page_kib=$(($(getconf PAGESIZE) / 1024))
    while kill -0 "$pid" 2>/dev/null && ! grep -qF "data/flyby.jpg" "$work_dir/full/stdout"; do sleep 0.2; done
    sleep 2
    while read -r _ resident _ 2>/dev/null <"/proc/$pid/statm"; do
        samples+=($((resident * page_kib)))
        sleep 1
    done
fi
runs_wait 120
run_expect_full full
run_expect_clean full
[ "$sanitized" = 1 ] && { echo "full_run: ok (sanitizer build, memory not sampled)"; exit 0; }

# median VALUE... : the middle one of five.
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
count=${#samples[@]}
[ "$count" -ge 10 ] || fail "only $count memory samples during the run"
first=$(median "${samples[@]:0:5}")
last=$(median "${samples[@]:count-5:5}")
echo "resident memory: ${first} KiB after start-up, ${last} KiB at the end ($count samples)"
[ $((last - first)) -le $tolerance_kib ] || fail "resident memory grew by $((last - first)) KiB during the run"
echo "full_run: ok"

# Ctrl+C during kelvador.exe's start-up, typed into the console it was started from: a terminal,
# which Wine makes the program's console. The start-up is held by a sound box (sound cannot
# start); the program ends within a second with exit code 0, as the Linux build does.
. "$(dirname "$0")/../e2e/lib.sh"
wine_run=$(cd "$(dirname "$0")" && pwd)/wine.sh
cd "$build_dir/windows/kelvador" || fail "no unpacked Windows build"
export SDL_AUDIODRIVER=no-such-driver
patience=120  # Wine starts its own services on the first run

# The terminal: `script` runs the program on a pseudo-terminal, whose keyboard is this pipe.
keyboard=$work_dir/keyboard
mkfifo "$keyboard"
script -qec "bash '$wine_run' kelvador.exe --windowed" /dev/null <"$keyboard" >"$work_dir/stdout" 2>"$work_dir/stderr" &
demo_pid=$!
exec 3>"$keyboard"
box_shown() { xwininfo -root -children | grep -q '"FLONKADONK"'; }
for _ in $(seq $((patience * 10))); do
    box_shown && break
    sleep 0.1
done
box_shown || fail "no sound box held the start-up"
printf '\003' >&3
demo_wait 1
exec 3>&-
expect_eq "$demo_exit" 0 "exit code after Ctrl+C in the start-up"
echo "ctrl_c: ok"

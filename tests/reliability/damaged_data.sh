# One kind of damage to every picture of the production, one picture per run, the twelve runs
# side by side:  damaged_data.sh missing|empty|truncated|random|garbled
#   random   the whole file replaced by as many random bytes: no reader recognises it
#   garbled  the format's header kept (PNG signature and IHDR, JPEG's SOI and JFIF segment), the
#            rest random: the decoding library itself meets the damage
# Every run plays to its end with exit code 0 and the console lines of its fault, except a
# garbled JPEG: libjpeg rejects it, says why on standard error and the process ends with 1.
# The random bytes come from a fixed seed, so every run sees the same files.
. "$(dirname "$0")/runs.sh"

kind=${1:?usage: damaged_data.sh missing|empty|truncated|random|garbled}
pictures=(kelvador.png credits.png text/get_ready.png text/for_a.png text/world.png
          text/premiere.png text/behold.png text/first_2d.png text/take_that.png
          text/flyby_ever.png illum.png flyby.jpg)

# random_bytes COUNT SEED
random_bytes() {
    LC_ALL=C awk -v n="$1" -v seed="$2" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'
}

# damage FILE
damage() {
    local file=$1 size kept
    size=$(stat -c %s "$file")
    case $kind in
        missing) rm "$file" ;;
        empty) : >"$file" ;;
        truncated) truncate -s $((size / 2)) "$file" ;;
        random) random_bytes "$size" 11 >"$file" ;;
        garbled)
            case $file in *.jpg) kept=20 ;; *) kept=33 ;; esac
            truncate -s "$kept" "$file"
            random_bytes $((size - kept)) 11 >>"$file" ;;
        *) fail "unknown kind of damage: $kind" ;;
    esac
}

for picture in "${pictures[@]}"; do
    name=${picture//\//_}
    run_prepare "$name"
    damage "$(run_file "$name" "data/$picture")"
    run_start "$name" SDL_AUDIODRIVER=dummy
done
runs_wait 240

# line_after_loading NAME PICTURE : the console line that follows the picture's loading line.
line_after_loading() {
    grep -A1 -F "(imlo) loading file: data/$2 into" "$work_dir/$1/stdout" | sed -n 2p
}

for picture in "${pictures[@]}"; do
    name=${picture//\//_}
    run_expect_output "$name" stdout "(imlo) loading file: data/$picture into texture"
    case $kind:$picture in
        missing:*)
            run_expect_output "$name" stdout "(imlo) sorry, couldnt open data/$picture!" ;;
        empty:* | random:*)
            # Not recognised: no reader runs, so no reader's line follows.
            line_after_loading "$name" "$picture" | grep -q '^(png)\|^(jpeg)\|^(bmp)\|^(tga)' &&
                run_fail "$name" "a reader ran on data/$picture" ;;
        truncated:*.png)
            run_expect_output "$name" stdout "(png) width:"
            run_expect_output "$name" stderr "libpng error" ;;
        truncated:*.jpg)
            # A stream that ends early is a warning: libjpeg pads it and the read goes on.
            run_expect_output "$name" stdout "(jpeg) width:"
            run_expect_output "$name" stderr "Premature end of JPEG file" ;;
        garbled:*.png)
            run_expect_output "$name" stderr "libpng error" ;;
        garbled:*.jpg)
            run_expect_exit "$name" 1
            [ -s "$work_dir/$name/stderr" ] || run_fail "$name" "libjpeg said nothing on standard error"
            run_expect_clean "$name"
            continue ;;
    esac
    run_expect_full "$name"
    run_expect_clean "$name"
done
echo "damaged_data $kind: ok (${#pictures[@]} runs)"

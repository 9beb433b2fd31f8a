# Shared by the Linux releases' tests: making a release with `scripts/release`, unpacking an
# archive, and the Debian roots they are tried in (packaging/linux/debianRoot.sh), each holding
# only what the release's README claims, with the user `player` who tries them. Needs root.
. "$(dirname "$0")/../e2e/lib.sh"
. packaging/linux/debianRoot.sh
set -o pipefail

# release KIND [PRODUCTION] : runs scripts/release; `made` holds the files it wrote (dist/...:
# those it says it wrote, or the Windows zip, whose path it prints last).
release() {
    scripts/release "$@" >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "scripts/release $* failed"
    mapfile -t made < <(sed -n 's/^Wrote //p' "$work_dir/stdout")
    [ "$1" = windows ] && made=("dist/$(tail -n 1 "$work_dir/stdout" | xargs basename)")
    [ ${#made[@]} -gt 0 ] || fail "scripts/release $* says it wrote nothing"
}

# archive_of NAME : the newest Linux archive of the production NAME in dist/.
archive_of() {
    local archive
    archive=$(ls -t dist/"$1"-*-linux-x86_64.tar.gz 2>/dev/null | head -n 1)
    [ -n "$archive" ] || fail "no Linux archive of $1 in dist/"
    echo "$archive"
}

# unpack ARCHIVE : unpacks it into the test's folder, sets `folder` to the folder it holds and
# `elf_files` to every program and library in it.
unpack() {
    tar -C "$work_dir" -xzf "$1" || fail "$1 does not unpack"
    folder=$work_dir/$(tar -tzf "$1" | head -n 1 | cut -d/ -f1)
    elf_files=()
    local file
    while IFS= read -r file; do
        readelf -h "$file" >/dev/null 2>&1 && elf_files+=("$file")
    done < <(find "$folder" -type f)
}

# player_home : a home for the user player, writable by him, kept in the test's folder (so the
# cached roots stay as made); bind it at /home/player.
player_home() {
    chmod 755 "$work_dir"
    mkdir -p "$work_dir/home"
    chown 1000:1000 "$work_dir/home"
    echo "$work_dir/home"
}

# expect_same_picture CAPTURED REFERENCE : the capture shows what the reference does.
expect_same_picture() {
    [ -s "$1" ] || fail "no picture $1"
    "$build_dir/tests/compare_pictures" "$1" "$2" "$work_dir/difference.png" >"$work_dir/compared" ||
        fail "${1##*/} is not ${2#$PWD/}: $(cat "$work_dir/compared")"
}

# window_named PATTERN : the id of the shown window whose name matches, once there is one (a
# program in a root is not the process that demo_start started, so its pid does not find it).
window_named() {
    local id
    for _ in $(seq $((patience * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its window $1 was shown"
        sleep 0.1
    done
    fail "no window $1 within $patience s"
}

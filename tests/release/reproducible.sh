# The same sources give the same releases: each release named in the arguments (the words of a
# `scripts/release` call, e.g. "deb" or "windows examples/turntable"), made again from a copy of
# the sources in another folder, with new build folders, is byte for byte the one that its own
# tests made (with the time stamp of the same commit; the Windows libraries come from the same
# cache).
#   reproducible.sh RELEASE...
. "$(dirname "$0")/lib.sh"

sources=$work_dir/sources
mkdir -p "$sources"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$sources" -xf - ||
    fail "cannot copy the sources"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
first=$PWD
cd "$sources" || exit 1
for call in "$@"; do
    read -ra words <<<"$call"
    release "${words[@]}"
    for file in "${made[@]}"; do
        cmp "$file" "$first/$file" >"$work_dir/compared" 2>&1 ||
            fail "built twice, $file differs: $(cat "$work_dir/compared")"
    done
done
echo "reproducible releases: ok"

# The same sources give the same releases: KELVADOR's Linux archive and Debian packages, made
# again from a copy of the sources in another folder, with new build folders, are byte for byte
# those that the archive's and the packages' tests made (with the time stamp of the same commit).
# The Windows zips have their own test (tests/windows/reproducible.sh).
. "$(dirname "$0")/lib.sh"

sources=$work_dir/sources
mkdir -p "$sources"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$sources" -xf - ||
    fail "cannot copy the sources"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
first=$PWD
cd "$sources" || exit 1
for kind in linux deb; do
    release "$kind"
    for file in "${made[@]}"; do
        cmp "$file" "$first/$file" >"$work_dir/compared" 2>&1 ||
            fail "built twice, $file differs: $(cat "$work_dir/compared")"
    done
done
echo "reproducible releases: ok"

# The same sources give the same Windows archives: KELVADOR's and TURNTABLE's zips, made again
# from a copy of the sources in another folder, with a new build folder, are byte for byte those
# the release fixture made (with the time stamp of the same commit; the libraries come from the
# same cache).
. "$(dirname "$0")/../e2e/lib.sh"
sources=$work_dir/sources
mkdir -p "$sources"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$sources" -xf - ||
    fail "cannot copy the sources"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
first=$PWD
cd "$sources" || exit 1
for production in productions/kelvador examples/turntable; do
    zip=$(scripts/release windows "$production" 2>"$work_dir/stderr" | tail -n 1) || fail "the release of $production failed"
    cmp "$zip" "$first/dist/${zip##*/}" >"$work_dir/compared" 2>&1 ||
        fail "built twice, ${zip##*/} differs: $(cat "$work_dir/compared")"
done
echo "reproducible: ok"

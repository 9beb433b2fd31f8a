# Shared by the Linux release's tests: the archive that `scripts/release linux` writes, and the
# minimal Debian 12 root it is tried in, with what a desktop has (Mesa, the X11 client libraries,
# ALSA, GTK 3) and none of the demo's own libraries. The root is made once per machine
# (packaging/linux/debianRoot.sh). Needs root.
. "$(dirname "$0")/../e2e/lib.sh"
. packaging/linux/debianRoot.sh
set -o pipefail

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
archive=dist/kelvador-$version-linux-x86_64.tar.gz
minimal_root() { minimal_desktop_root; }

# unpack : unpacks the archive into the test's folder, sets `folder` to its kelvador/ and
# `elf_files` to every program and library in it.
unpack() {
    [ -f "$archive" ] || fail "no $archive"
    tar -C "$work_dir" -xzf "$archive" || fail "$archive does not unpack"
    folder=$work_dir/kelvador
    elf_files=()
    local file
    while IFS= read -r file; do
        readelf -h "$file" >/dev/null 2>&1 && elf_files+=("$file")
    done < <(find "$folder" -type f)
}

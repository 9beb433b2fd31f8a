# The Debian package as `scripts/release deb` makes it: lintian finds no error and no warning;
# installed with apt into the minimal Debian 12 root (lib.sh, on a throwaway layer over it), the
# launcher prints the version and demo-capture draws a frame; its only commands are its own
# names; apt remove leaves none of its files behind.
. "$(dirname "$0")/lib.sh"

scripts/release deb >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "scripts/release deb failed"
package=dist/kelvador_${version}_amd64.deb
[ -f "$package" ] || fail "no $package"
lintian --fail-on error,warning "$package" >"$work_dir/stdout" 2>&1 || fail "lintian: $(cat "$work_dir/stdout")"

minimal=$(minimal_root) || fail "the minimal root was not made"
# The package's root: the minimal root under a layer of its own, so the cached root stays as made.
layer=$work_dir/layer
mkdir -p "$layer/upper" "$layer/work" "$layer/root"
mount -t overlay overlay -o "lowerdir=$minimal,upperdir=$layer/upper,workdir=$layer/work" "$layer/root" ||
    fail "cannot lay a layer over the minimal root"
trap 'umount -l "$layer/root"; demo_stop; rm -rf "$work_dir"' EXIT
in_package_root() { in_root "$layer/root" --bind "$PWD/dist" /dist --bind /tmp/.X11-unix /tmp/.X11-unix "$@"; }

in_package_root sh -c 'apt-get update -qq && apt-get install -y -qq "/dist/$1"' - "${package#dist/}" \
    >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "apt cannot install the package"
in_package_root dpkg-query -L kelvador >"$work_dir/files" || fail "the package is not installed"
# Its commands are its own names; the program they start lives in the package's own folder.
expect_eq "$(grep -E '^/usr/(s?bin|games)/.' "$work_dir/files" | sort | paste -sd ' ')" \
    "/usr/games/demo-capture /usr/games/kelvador" "the commands the package installs"
expect_eq "$(in_package_root /usr/games/kelvador --version)" "$("$build_dir/demo" --version)" "the installed version"
in_package_root sh -c 'cd /usr/share/kelvador && /usr/games/demo-capture --at 19.5 /tmp/flyby.png' \
    >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "the installed demo-capture failed"
[ -s "$layer/root/tmp/flyby.png" ] || fail "the installed demo-capture wrote no picture"

in_package_root apt-get remove -y -qq kelvador >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "apt cannot remove it"
while IFS= read -r file; do
    # A folder may stay when it holds other packages' files or is another package's own.
    if [ -d "$layer/root$file" ]; then
        [ -n "$(ls -A "$layer/root$file")" ] || in_package_root dpkg-query -S "$file" >/dev/null 2>&1 ||
            fail "left behind, empty: $file"
    else
        [ ! -e "$layer/root$file" ] || fail "left behind: $file"
    fi
done <"$work_dir/files"
echo "debian package: ok"

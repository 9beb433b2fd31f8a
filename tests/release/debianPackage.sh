# The Debian packages as `scripts/release deb [PRODUCTION]` makes them, of KELVADOR and of the
# example production TURNTABLE: lintian finds no tag at all, to its pedantic level. Installed
# with apt into Debian 12's minimal base (lib.sh, on a throwaway layer over it), they play for a
# user who is not root: the commands are the games' own names, which the capture tools' help
# says too; KELVADOR's window shows and ends on Escape with 0, and so does its setup dialog; the
# capture tools draw their golden moments from the user's home without a display, into the
# relative paths they are given; the development package builds TURNTABLE; apt remove leaves
# none of the games' files behind.
. "$(dirname "$0")/lib.sh"

release deb
packages=("${made[@]}")
release deb examples/turntable
packages+=("${made[@]}")
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
lintian --info --pedantic --fail-on error,warning,info,pedantic "${packages[@]}" >"$work_dir/lintian" 2>&1 ||
    fail "lintian: $(cat "$work_dir/lintian")"
# As apt in the root is given them; the development package comes last.
games=(kelvador turntable)
installed=()
for package in "${packages[@]}"; do
    [[ $package == */libdemosystem-dev_* ]] && development=/$package || installed+=("/$package")
done

minimal=$(package_root) || fail "the package root was not made"
# The package's root: the minimal root under a layer of its own, so the cached root stays as made.
layer=$work_dir/layer
mkdir -p "$layer/upper" "$layer/work" "$layer/root"
mount -t overlay overlay -o "lowerdir=$minimal,upperdir=$layer/upper,workdir=$layer/work" "$layer/root" ||
    fail "cannot lay a layer over the minimal root"
trap 'umount -l "$layer/root"; demo_stop; rm -rf "$work_dir"' EXIT
# What apt downloads is kept for the next run.
downloads=$debian_cache/package-root-downloads
mkdir -p "$downloads/partial"
in_package_root() {
    in_root "$layer/root" --bind "$PWD/dist" /dist --bind /tmp/.X11-unix /tmp/.X11-unix \
        --bind "$downloads" /var/cache/apt/archives "$@"
}
apt_install() {
    in_package_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"' - "$@" \
        >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "apt cannot install $*"
}
apt_install "${installed[@]}"
for game in "${games[@]}"; do
    in_package_root dpkg-query -L "$game" "$game-data" >>"$work_dir/files" || fail "$game is not installed"
done
# The commands are the games' own names; the programs they start live in the games' folders.
expect_eq "$(grep -E '^/usr/(s?bin|games)/.' "$work_dir/files" | sort | paste -sd ' ')" \
    "/usr/games/kelvador /usr/games/kelvador-capture /usr/games/turntable /usr/games/turntable-capture" \
    "the commands the packages install"
expect_eq "$(in_package_root --player kelvador --version)" "$("$build_dir/demo" --version)" "the installed version"
# KELVADOR's capture tool, demo-capture as built, names the command it is installed as.
help=$(in_package_root --player kelvador-capture --help) || fail "kelvador-capture --help failed"
[[ $help == *$'\nUsage: kelvador-capture [OPTIONS]'* && $help == *$'\n  kelvador-capture --video demo.mp4'* &&
    $help != *demo-capture* ]] || fail "kelvador-capture --help names another command: $help"

# Without a display (the capture tools draw through EGL then), from the player's home.
(
    unset DISPLAY
    in_package_root --player sh -c 'mkdir shots &&
        kelvador-capture --fps 10 --seed 1 --at 18 shots/flyby-early.png &&
        turntable-capture --fps 10 --size 320x240 --at 6 turned.png'
) >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "the installed capture tools failed"
expect_same_picture "$layer/root/home/player/shots/flyby-early.png" tests/golden/references/flyby-early.png
expect_same_picture "$layer/root/home/player/turned.png" examples/turntable/golden/turned.png

export SDL_AUDIODRIVER=dummy
demo_start in_package_root --player kelvador --windowed
window=$(window_named '^\(demo\) -- ') || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "the installed demo's exit code after Escape"
# The setup dialog, demosystem-dialog's module; start opens the demo.
demo_start in_package_root --player kelvador --setup --windowed
dialog=$(window_named '^Setup Dialog$') || exit 1
demo_key "$dialog" Return
window=$(window_named '^\(demo\) -- ') || exit 1
demo_key "$window" Escape
demo_wait
expect_eq "$demo_exit" 0 "the installed demo's exit code after the dialog and Escape"

# The development package builds TURNTABLE, whose capture draws its moment.
apt_install "$development" cmake g++ make
cp -r examples/turntable "$layer/root/home/player/turntable-sources"
chown -R 1000:1000 "$layer/root/home/player/turntable-sources"
(
    unset DISPLAY
    in_package_root --player sh -c 'cmake -S turntable-sources -B turntable-build >/dev/null &&
        cmake --build turntable-build -j 4 >/dev/null &&
        cd turntable-sources && ../turntable-build/turntable-capture --fps 10 --size 320x240 --at 6 ../built.png'
) >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "TURNTABLE does not build against the development package"
expect_same_picture "$layer/root/home/player/built.png" examples/turntable/golden/turned.png

in_package_root apt-get remove -y -qq "${games[@]/%/-data}" "${games[@]}" >"$work_dir/stdout" 2>"$work_dir/stderr" ||
    fail "apt cannot remove them"
while IFS= read -r file; do
    # A folder may stay when it holds other packages' files or is another package's own.
    if [ -d "$layer/root$file" ]; then
        [ -n "$(ls -A "$layer/root$file")" ] || in_package_root dpkg-query -S "$file" >/dev/null 2>&1 ||
            fail "left behind, empty: $file"
    else
        [ ! -e "$layer/root$file" ] && [ ! -L "$layer/root$file" ] || fail "left behind: $file"
    fi
done <"$work_dir/files"
echo "debian packages: ok"

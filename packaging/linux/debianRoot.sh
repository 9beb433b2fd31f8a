# Debian roots made with debootstrap from the host's own Debian mirror, kept between runs in the
# cache folder, and commands run inside them. Sourced by scripts/release and by the release tests.
#   linux_build_root            the Debian 11 root the Linux release is built in (old glibc)
#   archive_root                what the Linux archive's README says it needs: Debian 11 with an
#                               X server, Mesa and ALSA, nothing more
#   minimal_desktop_root        a minimal Debian 12 desktop: Mesa, the X11 client libraries, ALSA
#                               and GTK 3 (the archive's setup dialog is tried there)
#   package_root                Debian 12's minimal base, where apt installs the packages
# Each but the build root has the user `player` (uid 1000), who runs what is tried there.
#   debian_root NAME SUITE SETUP PACKAGE...
#                               prints the root's folder, making it first if missing: the suite's
#                               minimal base, the packages, then the script SETUP (or - for none)
#                               run inside; the folder's name carries a key of all these and of
#                               debian_root_version, so changing any of them makes a new root
#   in_root ROOT [--bind FOLDER INSIDE]... [--player] COMMAND...
#                               runs COMMAND inside ROOT with /proc, /dev, /sys and each host FOLDER
#                               (at the absolute path INSIDE) mounted, unmounted again however
#                               the command ends; the display, OpenGL and SDL settings are passed
#                               on. With --player it runs as the user player, in his home.
# Needs root (debootstrap and chroot), as CI runs.

debian_cache=${KELVADOR_CACHE:-$HOME/.cache/kelvador}
# Raise it when the way roots are made changes.
debian_root_version=1

# What the Debian 11 root builds with; SDL2, SDL2_mixer, CLI11 and glad come from
# bookwormLibraries.sh, glad run by the Python here.
linux_build_packages=(
  g++ cmake make pkg-config dpkg-dev python3-jinja2 python3-setuptools
  libgtk-3-dev libgl-dev libopengl-dev libglu1-mesa-dev libx11-dev libwayland-dev
  libjpeg-dev libpng-dev zlib1g-dev libstb-dev
  # What SDL's drivers are compiled against (it opens their libraries at run time).
  libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxinerama-dev libxss-dev libxxf86vm-dev
  libxkbcommon-dev wayland-protocols libegl-dev libasound2-dev libpulse-dev libdbus-1-dev
)
linux_build_root() {
  debian_root bullseye-build bullseye "$(dirname "${BASH_SOURCE[0]}")/bookwormLibraries.sh" \
    "${linux_build_packages[@]}"
}

player=$(dirname "${BASH_SOURCE[0]}")/player.sh
. "$(dirname "${BASH_SOURCE[0]}")/../debianSources.sh"  # debian_mirror
mesa_packages=(libgl1 libglx-mesa0 libgl1-mesa-dri libegl1 libegl-mesa0)
archive_root() { debian_root x-mesa-alsa bullseye "$player" xserver-xorg-core "${mesa_packages[@]}" libasound2; }
minimal_desktop_root() {
  debian_root minimal-desktop bookworm "$player" "${mesa_packages[@]}" libx11-6 libwayland-client0 libasound2 libgtk-3-0
}
package_root() { debian_root minbase bookworm "$player"; }

debian_root() {
  local name=$1 suite=$2 setup=$3
  shift 3
  local recipe=$setup key root lock
  [ "$setup" != - ] || recipe=/dev/null
  key=$( (echo "$debian_root_version $suite $*"; cat "$recipe") | sha256sum | cut -c1-12)
  root=$debian_cache/$name-$key
  mkdir -p "$debian_cache"
  # One maker at a time; the others wait for its root.
  exec {lock}>"$root.lock"
  flock "$lock"
  if [ ! -f "$root/.complete" ]; then
    local started=$SECONDS partial=$root.partial
    # A root left half made by an interrupted run may still have its file systems mounted.
    debian_unmount "$partial"
    rm -rf --one-file-system "$partial"
    echo "Making the $suite root $root (once per machine; a few minutes)" >&2
    local log=$debian_cache/$name.log
    debootstrap --variant=minbase "$suite" "$partial" "$(debian_mirror)" >"$log" 2>&1 ||
      { tail -20 "$log" "$partial/debootstrap/debootstrap.log" >&2 2>/dev/null; return 1; }
    # Recommends would pull in a desktop's worth of packages.
    printf 'APT::Install-Recommends "false";\nAPT::Install-Suggests "false";\n' \
      >"$partial/etc/apt/apt.conf.d/90minimal"
    if [ $# -gt 0 ]; then
      in_root "$partial" sh -c 'apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null' - "$@" >&2 || return 1
    fi
    if [ "$setup" != - ]; then
      # The setup is given the mirror, and the host's keyring that checks what it fetches there
      # (where apt's unprivileged fetcher can read it).
      cp "$setup" "$partial/root/setup"
      mkdir -p "$partial/usr/local/share/keyrings"
      cp /usr/share/keyrings/debian-archive-keyring.gpg "$partial/usr/local/share/keyrings/"
      in_root "$partial" sh -e /root/setup "$(debian_mirror)" /usr/local/share/keyrings/debian-archive-keyring.gpg >&2 ||
        return 1
    fi
    in_root "$partial" apt-get clean
    debian_unmount "$partial"
    touch "$partial/.complete"
    mv "$partial" "$root"
    echo "Made $root in $((SECONDS - started)) s" >&2
  fi
  exec {lock}>&-
  echo "$root"
}

debian_unmount() {
  local mount
  for mount in $(awk -v root="$(realpath -m "$1")/" 'index($2, root) == 1 {print $2}' /proc/mounts | sort -r); do
    umount -l "$mount"
  done
}

# A subshell of its own, so its trap unmounts on any exit (a failure, Ctrl-C, a kill by CI) and
# leaves the caller's traps alone. It unmounts only what it mounted: two commands may share a root.
in_root() (
  root=$1
  shift
  mounted=()
  trap 'for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}"; done' EXIT
  trap 'exit 130' INT TERM
  mount_in() { # MOUNT-ARGUMENTS... TARGET
    mount "$@" && mounted+=("${*: -1}")
  }
  while [ "${1:-}" = --bind ]; do
    mkdir -p "$root/$3"
    mount_in --bind "$2" "$root/$3"
    shift 3
  done
  user=() home=/root
  if [ "${1:-}" = --player ]; then
    user=(--userspec=player:player) home=/home/player
    shift
  fi
  mount_in -t proc proc "$root/proc"
  mount_in --rbind --make-rslave /dev "$root/dev"
  mount_in --rbind --make-rslave /sys "$root/sys"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  passed=()
  for name in DISPLAY LIBGL_ALWAYS_SOFTWARE SDL_AUDIODRIVER SDL_VIDEODRIVER; do
    [ -z "${!name:-}" ] || passed+=("$name=${!name}")
  done
  chroot "${user[@]}" "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
    HOME=$home LANG=C.UTF-8 "${passed[@]}" sh -c 'cd "$HOME" && exec "$@"' - "$@"
)

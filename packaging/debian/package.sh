#!/usr/bin/env bash
# Makes the Debian packages of a production for the machine it runs on (scripts/release deb):
#   dist/NAME_VERSION_amd64.deb   the production, as Debian ships a game: the programs in
#       /usr/lib/games/NAME/ (with the setup dialog's module, and data/ pointing at the data),
#       the commands NAME and NAME-capture in /usr/games, the data in /usr/share/games/NAME/,
#       the menu entry (in Game), the icons, manual pages, copyright and changelog
#   dist/libdemosystem-dev_VERSION_amd64.deb   the demo system, as Debian ships a library for
#       building with: headers, static libraries without their debugging sections, the CMake
#       package, the pkg-config file, the setup dialog's module and the Doxygen reference
# The demo system is built from this repository with Debian's hardening flags and installed into
# the development package's tree; a production with a project of its own is then built against
# that tree. The packages depend on what their files link (dpkg-shlibdeps) and on what SDL opens
# at run time, which no scan sees: libGL and libEGL. The same sources give the same bytes
# (SOURCE_DATE_EPOCH, fixed owners, modes and order, no build folder in a file).
#   packaging/debian/package.sh PRODUCTION_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/debian
. "$root/scripts/packages.sh"
. "$root/packaging/production.sh"
read_production "$1"
: "${SOURCE_DATE_EPOCH:?the packages' time stamp}"

"$root/scripts/setup" >/dev/null  # the demo system's build packages
install_missing dpkg-dev doxygen
maintainer="Seed b626f0e6 maintainers <maintainers@users.noreply.c-seed-b626f0e6.example>"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Debian's hardening flags, as its own packages are built, with the sources' folder named "."
# in what the compiler writes.
flags() { echo "$(cd "$root" && dpkg-buildflags --get "$1") -ffile-prefix-map=$root=."; }
cmake_flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)"
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)")

build=$root/build-deb
stage=$build/stage
rm -rf "$stage"
cmake -S "$root" -B "$build" -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF "${cmake_flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
framework_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# The development package's tree, which a production of its own is built against.
dev=$stage/libdemosystem-dev
DESTDIR=$dev cmake --install "$build" --component demosystem --strip >/dev/null
# Debugging sections out of the static libraries, as Debian's own are (dh_strip).
strip --strip-debug --remove-section=.comment --remove-section=.note --enable-deterministic-archives \
  "$dev/usr/lib/$multiarch"/libdemosystem_*.a
(cd "$root" && sed -e "s#^OUTPUT_DIRECTORY .*#OUTPUT_DIRECTORY = $build/doxygen#" docs/Doxyfile | doxygen -)
mkdir -p "$dev/usr/share/doc/libdemosystem-dev"
cp -r "$build/doxygen/html" "$dev/usr/share/doc/libdemosystem-dev/reference"

if [ "$project" = "$root" ]; then
  programs=$build
else
  programs=$build-$name
  cmake -S "$project" -B "$programs" -DCMAKE_PREFIX_PATH="$dev/usr" "${cmake_flags[@]}" >/dev/null
  cmake --build "$programs" -j "$(nproc)"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$programs/CMakeCache.txt")
[ -n "$version" ] || { echo "$project gives its project no VERSION" >&2; exit 1; }

# The game's tree.
game=$stage/$name
lib=/usr/lib/games/$name share=/usr/share/games/$name
mkdir -p "$game$lib/lib/demosystem" "$game/usr/games" "$game$share" "$game/usr/share/applications" \
  "$game/usr/share/man/man6" "$game/usr/share/doc/$name"
install -m 755 "$programs/$demo" "$programs/$capture" "$game$lib/"
strip --remove-section=.comment --remove-section=.note "$game$lib/$demo" "$game$lib/$capture"
cp "$dev/usr/lib/$multiarch/demosystem/demo-gtk-dialog.so" "$game$lib/lib/demosystem/"
cp -r "$data" "$game$share/data"
# The programs read data/ beside themselves when the current folder has none.
ln -s "../../../share/games/$name/data" "$game$lib/data"
ln -s "../lib/games/$name/$demo" "$game/usr/games/$name"
ln -s "../lib/games/$name/$capture" "$game/usr/games/$name-capture"
for size in 32 48 256; do
  install -D -m 644 "$icons/icon-$size.png" "$game/usr/share/icons/hicolor/${size}x$size/apps/$name.png"
done
sed -e "s|@NAME@|$name|g" -e "s|@TITLE@|$title|g" -e "s|@SUMMARY@|$summary|g" "$here/game.desktop.in" \
  >"$game/usr/share/applications/$name.desktop"
for page in "$name.6" "$name-capture.6"; do
  gzip -9n <"$production/release/$page" >"$game/usr/share/man/man6/$page.gz"
done

# Debian's copyright and changelog, for each package.
year=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y)
docs() { # PACKAGE VERSION UPSTREAM-NAME LICENCE-FILE
  local doc=$stage/$1/usr/share/doc/$1
  mkdir -p "$doc"
  {
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: $3"
    echo "Upstream-Contact: $maintainer"
    echo
    echo "Files: *"
    sed -n 's/^Copyright (c) /Copyright: /p' "$4"
    echo "License: Zlib"
    sed -n '/^This software/,$p' "$4" | sed -e 's/^$/./' -e 's/^/ /'
  } >"$doc/copyright"
  {
    echo "$1 ($2) unstable; urgency=medium"
    echo
    echo "  * Release $2."
    echo
    echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
  } | gzip -9n >"$doc/changelog.gz"
}
docs libdemosystem-dev "$framework_version" demosystem "$root/LICENSE"
docs "$name" "$version" "$name" "$licence"

# control PACKAGE VERSION SECTION SUMMARY DESCRIPTION [FIELD: VALUE]... : its DEBIAN/control,
# with what its files link and the fields given.
control() {
  local package=$1 version=$2 section=$3 summary=$4 description=$5 tree=$stage/$1
  shift 5
  local elf=() file depends
  while IFS= read -r file; do
    readelf -h "$file" >/dev/null 2>&1 && [ ! -L "$file" ] && elf+=("$file")
  done < <(find "$tree" -type f -name '*.so' -o -type f -perm -u+x)
  mkdir -p "$tree/DEBIAN"
  depends=$(cd "$stage" && mkdir -p debian && touch debian/control &&
    dpkg-shlibdeps -O "${elf[@]}" | sed -n 's/^shlibs:Depends=//p')
  {
    echo "Package: $package"
    echo "Version: $version"
    echo "Architecture: $(dpkg --print-architecture)"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk --apparent-size "$tree" | cut -f1)"
    local field extra=
    for field; do
      case $field in Depends:*) extra=${field#Depends: } ;; *) echo "$field" ;; esac
    done
    echo "Depends: ${depends}${extra:+, $extra}"
    echo "Section: $section"
    echo "Priority: optional"
    echo "Description: $summary"
    echo "$description" | sed -e 's/^$/./' -e 's/^/ /'
  } >"$tree/DEBIAN/control"
}

control "$name" "$version" games "$summary" "$description" \
  "Depends: libgl1, libegl1" "Suggests: ffmpeg"
control libdemosystem-dev "$framework_version" libdevel "small OpenGL demo framework (development files)" \
"The demo system is a small framework for real-time OpenGL demos: display
settings, an optional setup dialog, the window and its OpenGL context, a
frame clock, the main loop, picture, model and sound loading, a capture tool
and a developer mode. A production hands it one record and two callbacks.

This package holds its headers, static libraries, CMake package
(find_package(DemoSystem)), pkg-config file (demosystem), the setup dialog's
module and the reference of its headers." \
  "Depends: libsdl2-dev, libsdl2-mixer-dev, libcli11-dev, libgl-dev, libjpeg-dev, libpng-dev, libx11-dev, libwayland-dev, pkg-config"

# pack PACKAGE VERSION : dist/PACKAGE_VERSION_ARCH.deb, the same bytes from the same tree.
mkdir -p "$root/dist"
pack() {
  local tree=$stage/$1 deb
  deb=$root/dist/${1}_${2}_$(dpkg --print-architecture).deb
  (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -print | LC_ALL=C sort | sed 's#^\./##' |
    xargs -d '\n' md5sum) >"$tree/DEBIAN/md5sums"
  find "$tree" -type d -exec chmod 755 {} +
  find "$tree" -type f -exec chmod go-w,a+rX {} +
  find "$tree" -type f ! -perm -u+x -exec chmod 644 {} +
  find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
  echo "Wrote ${deb#$root/}"
}
pack "$name" "$version"
pack libdemosystem-dev "$framework_version"

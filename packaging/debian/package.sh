#!/usr/bin/env bash
# Makes the Debian packages of a production for the machine it runs on (scripts/release deb), as
# Debian ships a game and a library, into dist/:
#   NAME_VERSION_amd64.deb   the game: its programs in /usr/lib/games/NAME/ (with data/ pointing
#       at the data), the commands NAME and NAME-capture in /usr/games, the menu entry (in Game),
#       the icons, manual pages
#   NAME-data_VERSION_all.deb   its data, in /usr/share/games/NAME/
#   demosystem-dialog_VERSION_amd64.deb   the demo system's setup dialog, the GTK module that
#       every production's programs open for --setup
#   libdemosystem-dev_VERSION_amd64.deb   the demo system for building productions with:
#       headers, static libraries without their debugging sections, the CMake package, the
#       pkg-config file and the reference of its headers
# each with its copyright (the machine-readable format) and changelog. The demo system is built
# from this repository with Debian's hardening flags and installed into the development
# package's tree; a production with a project of its own is then built against that tree. The
# packages depend on what their files link (dpkg-shlibdeps) and on what SDL opens at run time,
# which no scan sees: libGL and libEGL. The same sources give the same bytes (SOURCE_DATE_EPOCH,
# fixed owners, modes and order, no build folder in a file).
#   packaging/debian/package.sh PRODUCTION_FOLDER
set -euo pipefail
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))  # a shared machine
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/debian
. "$root/scripts/packages.sh"
. "$root/packaging/production.sh"
read_production "$1"
: "${SOURCE_DATE_EPOCH:?the time stamp of the packages}"

"$root/scripts/setup" >/dev/null  # the demo system's build packages
install_missing dpkg-dev doxygen patchelf
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Debian's hardening flags, all of them, as its own packages are built, with the sources' folder
# named "." in what the compiler writes.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
compile="$(flags CPPFLAGS) -ffile-prefix-map=$root=."
cmake_flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $compile" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $compile"
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)")
# As Debian's dh_strip leaves programs and modules.
strip_program() { strip --remove-section=.comment --remove-section=.note "$@"; }

# The capture tool is installed as NAME-capture; a production whose tool the build names
# otherwise (KELVADOR's demo-capture) is told the installed name, which its help and messages say.
installed_capture=()
[ "$capture" = "$name-capture" ] || installed_capture=(-DDEMO_INSTALLED_CAPTURE="$name-capture")
[ "$project" = "$root" ] && root_capture=("${installed_capture[@]}") || root_capture=()

build=$root/build-deb
stage=$build/stage
rm -rf "$stage"
cmake -S "$root" -B "$build" -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF "${cmake_flags[@]}" "${root_capture[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
framework_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
framework_description="The demo system is a small framework for real-time OpenGL demos: display
settings, an optional setup dialog, the window and its OpenGL context, a
frame clock, the main loop, picture, model and sound loading, a capture tool
and a developer mode. A production hands it one record and two callbacks."

# The development package's tree, which a production of its own is built against, and the dialog's.
dev=$stage/libdemosystem-dev
DESTDIR=$dev cmake --install "$build" --component framework >/dev/null
dialog=/usr/lib/$multiarch/demosystem
mkdir -p "$stage/demosystem-dialog$dialog"
mv "$dev$dialog/demo-gtk-dialog.so" "$stage/demosystem-dialog$dialog/"
rmdir "$dev$dialog"
strip_program "$stage/demosystem-dialog$dialog/demo-gtk-dialog.so"
# Debugging sections out of the static libraries, as Debian's own are.
strip --strip-debug --remove-section=.comment --remove-section=.note --enable-deterministic-archives \
  "$dev/usr/lib/$multiarch"/libdemosystem_*.a
rm -rf "$build/doxygen"  # pages of headers since gone would stay
# Written into the build folder, every path named from the sources' root (the folder of
# docs/reference.md too), as later settings of a Doxyfile replace earlier ones.
(cd "$root" && { cat docs/Doxyfile; echo "OUTPUT_DIRECTORY = $build/doxygen"
  echo "STRIP_FROM_PATH = demosystem/include ."; } | doxygen -)
# The GL loader's header lies in a folder of its own, demosystem/glad/, which the CMake package
# and the pkg-config file add to the include path: <glad/gl.h> finds it there and no other glad.
mkdir -p "$dev/usr/share/lintian/overrides"
echo "repeated-path-segment glad [usr/include/demosystem/glad/glad/]" >"$dev/usr/share/lintian/overrides/libdemosystem-dev"
reference=/usr/share/doc/libdemosystem-dev/reference
mkdir -p "$dev$reference" "$dev/usr/share/doc-base"
cp -r "$build/doxygen/html/." "$dev$reference/"
sed "s#@REFERENCE@#$reference#g" "$here/reference.doc-base" >"$dev/usr/share/doc-base/libdemosystem-dev.reference"

if [ "$project" = "$root" ]; then
  programs=$build
else
  programs=$build-$name
  cmake -S "$project" -B "$programs" -DCMAKE_PREFIX_PATH="$dev/usr" "${cmake_flags[@]}" "${installed_capture[@]}" >/dev/null
  cmake --build "$programs" -j "$jobs"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$programs/CMakeCache.txt")
[ -n "$version" ] || { echo "$project gives its project no VERSION" >&2; exit 1; }

# The game's tree, and its data's.
game=$stage/$name
lib=/usr/lib/games/$name share=/usr/share/games/$name
mkdir -p "$game$lib" "$game/usr/games" "$stage/$name-data$share" "$game/usr/share/applications" \
  "$game/usr/share/man/man6"
install -m 755 "$programs/$demo" "$programs/$capture" "$game$lib/"
strip_program "$game$lib/$demo" "$game$lib/$capture"
# The setup dialog's module is demosystem-dialog's, found through the programs' library path:
# relative to them, as Debian's policy allows (and naming no build folder, whatever the programs
# were linked with).
patchelf --set-rpath "\$ORIGIN/$(realpath -m --relative-to="$lib" "$dialog")" "$game$lib/$demo" "$game$lib/$capture"
cp -r "$data" "$stage/$name-data$share/data"
# The programs read data/ beside themselves when the current folder has none.
ln -s "../../../share/games/$name/data" "$game$lib/data"
ln -s "../lib/games/$name/$demo" "$game/usr/games/$name"
ln -s "../lib/games/$name/$capture" "$game/usr/games/$name-capture"
for size in 32 48 256; do
  install -D -m 644 "$icons/icon-$size.png" "$game/usr/share/icons/hicolor/${size}x$size/apps/$name.png"
done
sed -e "s|@NAME@|$name|g" -e "s|@TITLE@|$title|g" -e "s|@SUMMARY@|$summary|g" "$here/game.desktop.in" \
  >"$game/usr/share/applications/$name.desktop"
# lintian reads "withe" in the framework's messages, which the compiler stores in overlapping pieces.
mkdir -p "$game/usr/share/lintian/overrides"
echo "spelling-error-in-binary withe with *" >"$game/usr/share/lintian/overrides/$name"
for page in "$name.6" "$name-capture.6"; do
  gzip -9n <"$production/release/$page" >"$game/usr/share/man/man6/$page.gz"
done

# package NAME VERSION ARCHITECTURE SECTION SUMMARY DESCRIPTION UPSTREAM LICENCE MAINTAINER [FIELD: VALUE]...
# Packs the tree $stage/NAME into dist/NAME_VERSION_ARCHITECTURE.deb, with Debian's copyright
# (the upstream project's name, MAINTAINER as its contact and LICENCE, in the machine-readable
# format) and changelog, and a control file that depends on what its files link and says the
# fields given (one Depends: is added to those the files need).
# The same tree gives the same bytes: fixed modes, times, owners, and dpkg-deb's own order.
package() {
  local package=$1 version=$2 architecture=$3 section=$4 summary=$5 description=$6 upstream=$7 licence=$8
  local maintainer=$9
  shift 9
  local tree=$stage/$package doc=$stage/$package/usr/share/doc/$package
  mkdir -p "$doc" "$tree/DEBIAN"
  {
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: $upstream"
    echo "Upstream-Contact: $maintainer"
    echo
    echo "Files: *"
    sed -n 's/^Copyright (c) /Copyright: /p' "$licence"
    echo "License: Zlib"
    sed -n '/^This software/,$p' "$licence" | sed -e 's/^$/./' -e 's/^/ /'
  } >"$doc/copyright"
  {
    echo "$package ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
  } | gzip -9n >"$doc/changelog.gz"

  local elf=() file depends=
  while IFS= read -r file; do
    readelf -h "$file" >/dev/null 2>&1 && elf+=("$file")
  done < <(find "$tree" -type f \( -name '*.so' -o -perm -u+x \))
  if [ ${#elf[@]} -gt 0 ]; then
    depends=$(cd "$stage" && mkdir -p debian && touch debian/control &&
      dpkg-shlibdeps -O "${elf[@]}" | sed -n 's/^shlibs:Depends=//p')
  fi
  local field
  for field; do
    case $field in Depends:*) depends=${depends:+$depends, }${field#Depends: } ;; esac
  done
  find "$tree" -type d -exec chmod 755 {} +
  find "$tree" -type f -exec chmod 644 {} +
  for file in "${elf[@]}"; do [ "${file%.so}" != "$file" ] || chmod 755 "$file"; done
  {
    echo "Package: $package"
    echo "Version: $version"
    echo "Architecture: $architecture"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk --apparent-size --exclude=DEBIAN "$tree" | cut -f1)"
    [ -z "$depends" ] || echo "Depends: $depends"
    for field; do case $field in Depends:*) ;; *) echo "$field" ;; esac; done
    echo "Section: $section"
    echo "Priority: optional"
    echo "Description: $summary"
    echo "$description" | sed -e 's/^$/./' -e 's/^/ /'
  } >"$tree/DEBIAN/control"
  (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -print | LC_ALL=C sort | sed 's#^\./##' |
    xargs -d '\n' md5sum) >"$tree/DEBIAN/md5sums"
  chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
  find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  local deb=$root/dist/${package}_${version}_$architecture.deb
  mkdir -p "$root/dist"
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
  echo "Wrote ${deb#$root/}"
}

arch=$(dpkg --print-architecture)
package "$name" "$version" "$arch" games "$summary" "$description" "$name" "$licence" "$maintainer" \
  "Depends: $name-data (= $version), demosystem-dialog (= $framework_version), libgl1, libegl1" \
  "Suggests: ffmpeg"
package "$name-data" "$version" all games "$summary (data)" "$description

This package holds its data, which its programs read." "$name" "$licence" "$maintainer" "Multi-Arch: foreign"
package demosystem-dialog "$framework_version" "$arch" libs "small OpenGL demo framework (setup dialog)" \
"$framework_description

This package holds the setup dialog, a GTK 3 module that every production
built on the demo system opens for --setup." demosystem "$root/LICENSE" "$demo_system_maintainer" "Multi-Arch: same"
package libdemosystem-dev "$framework_version" "$arch" libdevel "small OpenGL demo framework (development files)" \
"$framework_description

This package holds its headers, static libraries, CMake package
(find_package(DemoSystem)), pkg-config file (demosystem) and the reference
of its headers." demosystem "$root/LICENSE" "$demo_system_maintainer" \
  "Depends: demosystem-dialog (= $framework_version), libsdl2-dev, libsdl2-mixer-dev, libcli11-dev, libgl-dev, libglu1-mesa-dev | libglu-dev, libjpeg-dev, libpng-dev, libx11-dev"

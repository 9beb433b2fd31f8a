#!/usr/bin/env bash
# Run inside the Debian 11 build root with the sources at /src (scripts/release linux): builds
# a production for release and writes /src/dist/NAME-VERSION-linux-x86_64.tar.gz, one folder
# NAME/ with its two programs, the setup dialog's module, data/, README, LICENSE and lib/.
# KELVADOR, whose demo is not called kelvador, has a launcher script of that name too.
#   bash buildRelease.sh PRODUCTION_FOLDER
#
# What goes into lib/ beside the programs, and what does not:
#  - bundled: SDL2 and SDL2_mixer (no desktop installs them; ours are newer than Debian 11's,
#    and SDL_mixer's decoders are built into it), libjpeg (Debian calls it libjpeg.so.62, Ubuntu
#    and Fedora libjpeg.so.8), GLU (not installed with Mesa by default) and libpng (which a
#    desktop without GTK may lack; its name is the same everywhere, and so is its interface);
#  - left to the system, which every desktop has and whose own copy must be used: glibc, libGL
#    and libEGL (the user's driver; not GLVND's libOpenGL, which Ubuntu does not install), the
#    X11 client library, the Wayland client library, ALSA and PulseAudio (the last three opened
#    at run time, by SDL and by the programs, only when there: a copy of our own would shadow
#    the system's newer one, which its toolkits need), GTK 3 and its Pango for the setup
#    dialog, and zlib (in every system's base).
# libstdc++ and libgcc are linked into the programs (GLU and SDL_mixer's module decoder, written
# in C++, take the system's).
# Each program and library needs glibc 2.31 at most, as built here. Any other library a program
# needs stops the build. The same sources give the same archive: the build folder is named "."
# in the programs, and every file has the time of SOURCE_DATE_EPOCH, owner 0 and a fixed order.
set -euo pipefail
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))  # a shared machine
bundled="libSDL2-2.0.so.0 libSDL2_mixer-2.0.so.0 libjpeg.so.62 libGLU.so.1 libpng16.so.16"
system="libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux-x86-64.so.2
  libGL.so.1 libEGL.so.1 libX11.so.6
  libgtk-3.so.0 libgdk-3.so.0 libpango-1.0.so.0 libgdk_pixbuf-2.0.so.0 libgobject-2.0.so.0 libglib-2.0.so.0
  libgio-2.0.so.0 libz.so.1
  libstdc++.so.6 libgcc_s.so.1"
. /src/packaging/production.sh
read_production "$1"
: "${SOURCE_DATE_EPOCH:?the time stamp of the archive}"

release_flags=(-DCMAKE_BUILD_TYPE=Release -DOpenGL_GL_PREFERENCE=LEGACY
  -DCMAKE_C_FLAGS=-ffile-prefix-map=/src=. -DCMAKE_CXX_FLAGS=-ffile-prefix-map=/src=.
  -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON -DCMAKE_INSTALL_RPATH='$ORIGIN/lib'
  -DCMAKE_EXE_LINKER_FLAGS='-static-libstdc++ -static-libgcc'
  -DCMAKE_MODULE_LINKER_FLAGS='-static-libstdc++ -static-libgcc')
build=/src/build-release
cmake -S /src -B $build -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF -DCMAKE_PREFIX_PATH=/opt/bookworm "${release_flags[@]}" >/dev/null
if [ "$project" = /src ]; then
  cmake --build $build -j "$jobs" --target "$demo" "$capture" demosystem_gtk_dialog
  programs=$build
else
  # A production of its own is built against the installed framework.
  cmake --build $build -j "$jobs"
  rm -rf $build/framework
  cmake --install $build --component framework --prefix $build/framework >/dev/null
  programs=$build-$name
  cmake -S "$project" -B "$programs" -DCMAKE_PREFIX_PATH="/opt/bookworm;$build/framework" "${release_flags[@]}" >/dev/null
  cmake --build "$programs" -j "$jobs"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$programs/CMakeCache.txt")
[ -n "$version" ] || { echo "$project gives its project no VERSION" >&2; exit 1; }

stage=$build/stage
folder=$stage/$name
rm -rf $stage
mkdir -p $folder/lib/demosystem
cp "$programs/$demo" "$programs/$capture" $folder/
cp $build/lib/demosystem/demo-gtk-dialog.so $folder/lib/demosystem/
strip "$folder/$demo" "$folder/$capture" $folder/lib/demosystem/demo-gtk-dialog.so
if [ "$demo" != "$name" ]; then
  sed "s/@PROGRAM@/$demo/" /src/packaging/linux/launcher.in >"$folder/$name"
  chmod 755 "$folder/$name"
fi
cp "$production/release/README" $folder/README
cp "$licence" $folder/LICENSE
cp -r "$data" $folder/data

# The file of a library the build linked: those built from newer sources first.
library_file() {
  if [ -e "/opt/bookworm/lib/$1" ]; then
    echo "/opt/bookworm/lib/$1"
  else
    ldconfig -p | awk -v name="$1" '$1 == name && /x86-64/ {print $NF; exit}'
  fi
}

# Each library a file needs is bundled (copied into lib/) or left to the system, or stops the build.
sort_out_needs() {
  for needed in $(objdump -p "$1" | awk '$1 == "NEEDED" {print $2}'); do
    if echo "$bundled" | grep -qw -- "$needed"; then
      [ -e "$folder/lib/$needed" ] ||
        cp -L "$(library_file "$needed")" $folder/lib/
    elif ! echo "$system" | grep -qw -- "$needed"; then
      echo "${1#$folder/} needs $needed, which is neither bundled nor left to the system" >&2
      exit 1
    fi
  done
}
# The programs first, then the libraries they brought.
for file in "$folder/$demo" "$folder/$capture" $folder/lib/demosystem/demo-gtk-dialog.so; do sort_out_needs "$file"; done
for file in $folder/lib/*.so*; do sort_out_needs "$file"; done
strip --strip-unneeded $folder/lib/*.so*
mkdir $folder/lib/licenses
cp /opt/bookworm/share/licenses/*.txt $folder/lib/licenses/
cp /usr/share/doc/libjpeg62-turbo/copyright $folder/lib/licenses/libjpeg.txt
cp /usr/share/doc/libglu1-mesa/copyright $folder/lib/licenses/GLU.txt
cp /usr/share/doc/libpng16-16/copyright $folder/lib/licenses/libpng.txt

mkdir -p /src/dist
archive=/src/dist/$name-$version-linux-x86_64.tar.gz
tar -C $stage --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  --mode=go-w,a+rX --format=gnu -cf - "$name" | gzip -9n >"$archive"
echo "Wrote ${archive#/src/}"

#!/bin/sh
# Run inside the Debian 11 build root with the sources at /src (scripts/release linux): builds
# the demo for release and writes /src/dist/kelvador-VERSION-linux-x86_64.tar.gz.
#
# What goes into lib/ beside the programs, and what does not:
#  - bundled: SDL2 and SDL2_mixer (no desktop installs them; ours are newer than Debian 11's,
#    and SDL_mixer's decoders are built into it), libjpeg (Debian calls it libjpeg.so.62, Ubuntu
#    and Fedora libjpeg.so.8) and GLU (not installed with Mesa by default);
#  - left to the system, which every desktop has and whose own copy must be used: glibc, libGL
#    and libEGL (the user's driver; not GLVND's libOpenGL, which Ubuntu does not install), the
#    X11 and Wayland client libraries, ALSA and PulseAudio (opened by SDL at run time), GTK 3
#    for the setup dialog, libpng and zlib (one name everywhere, and GTK's own dependencies).
# libstdc++ and libgcc are linked into the programs (GLU, written in C++, takes the system's).
# Each program and library needs glibc 2.31 at most, as built here. Any other library a program
# needs stops the build.
set -eu
bundled="libSDL2-2.0.so.0 libSDL2_mixer-2.0.so.0 libjpeg.so.62 libGLU.so.1"
system="libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux-x86-64.so.2
  libGL.so.1 libEGL.so.1 libX11.so.6 libwayland-client.so.0
  libgtk-3.so.0 libgdk-3.so.0 libgdk_pixbuf-2.0.so.0 libgobject-2.0.so.0 libglib-2.0.so.0 libgio-2.0.so.0 libpng16.so.16 libz.so.1
  libstdc++.so.6 libgcc_s.so.1"

build=/src/build-release
cmake -S /src -B $build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF \
  -DCMAKE_PREFIX_PATH=/opt/bookworm -DOpenGL_GL_PREFERENCE=LEGACY \
  -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON -DCMAKE_INSTALL_RPATH='$ORIGIN/lib' \
  -DCMAKE_EXE_LINKER_FLAGS='-static-libstdc++ -static-libgcc' \
  -DCMAKE_MODULE_LINKER_FLAGS='-static-libstdc++ -static-libgcc' >/dev/null
cmake --build $build -j "$(nproc)" --target demo demo-capture demosystem_gtk_dialog
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $build/CMakeCache.txt)

folder=$build/kelvador
rm -rf $folder
mkdir -p $folder/lib/demosystem
cp $build/demo $build/demo-capture $folder/
cp $build/lib/demosystem/demo-gtk-dialog.so $folder/lib/demosystem/
strip $folder/demo $folder/demo-capture $folder/lib/demosystem/demo-gtk-dialog.so
cp /src/packaging/linux/kelvador /src/packaging/linux/README $folder/
cp -r /src/data $folder/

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
for file in $folder/demo $folder/demo-capture $folder/lib/demosystem/demo-gtk-dialog.so; do sort_out_needs "$file"; done
for file in $folder/lib/*.so*; do sort_out_needs "$file"; done
strip --strip-unneeded $folder/lib/*.so*
mkdir $folder/lib/licenses
cp /opt/bookworm/share/licenses/*.txt $folder/lib/licenses/
cp /usr/share/doc/libjpeg62-turbo/copyright $folder/lib/licenses/libjpeg.txt
cp /usr/share/doc/libglu1-mesa/copyright $folder/lib/licenses/GLU.txt

mkdir -p /src/dist
archive=/src/dist/kelvador-$version-linux-x86_64.tar.gz
tar -C $build --owner=0 --group=0 -czf "$archive" kelvador
echo "Wrote ${archive#/src/}"

#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links (SDL2, SDL2_mixer, libjpeg-turbo, libpng) and
# the decoders SDL2_mixer plays OGG Vorbis and tracker modules with (libogg, libvorbis, libmodplug,
# as Debian's own SDL2_mixer does) from Debian's own source packages, into a prefix kept in the
# cache and reused until a source version (or this script, or the toolchain file) changes; zlib
# comes built from Debian's libz-mingw-w64-dev.
# The sources come through apt with a source list of our own kept in the cache
# (packaging/debianSources.sh), so the machine's apt configuration is left as it is.
# Installs first what the Windows build is made with (the libraries here, the program in release.sh).
# Prints the prefix on its last line.
#   packaging/windows/dependencies.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${KELVADOR_CACHE:-$HOME/.cache/kelvador}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
sources=(libsdl2 libsdl2-mixer libjpeg-turbo libpng1.6 libogg libvorbis libmodplug)
jobs=$(nproc)

# mingw-w64 with the posix thread model (std::thread), NASM for libjpeg-turbo's SIMD code, dpkg-dev
# to unpack Debian's sources, the header-only CLI11 and stb.
. "$root/scripts/packages.sh"
install_missing cmake make mingw-w64 g++-mingw-w64-x86-64-posix nasm dpkg-dev libz-mingw-w64-dev \
  libcli11-dev libstb-dev zip

# apt's own state and the sources' versions (packaging/debianSources.sh).
mkdir -p "$cache"
. "$root/packaging/debianSources.sh"
debian_sources "$cache/windows-apt"
key=$( (echo "$versions"; dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev gcc-mingw-w64-x86-64-posix
  cat "$0" "$toolchain") | sha256sum | cut -c1-16)
prefix=$cache/windows-deps-$key
if ! debian_claim "$prefix"; then
  echo "$prefix"
  exit 0
fi

echo "Cross-building the Windows libraries into $prefix:"
echo "$versions"
started=$(date +%s)
work=$prefix.sources
rm -rf "$prefix.partial"
mkdir -p "$prefix.partial/bin"
debian_unpack "$work"

# The same sources give the same DLLs wherever they are built: no build folder in them ("." for
# the sources' folder) and no time of building (the PE time stamp of SOURCE_DATE_EPOCH, 0).
export SOURCE_DATE_EPOCH=0
prefixMap="-ffile-prefix-map=$work=."

# Each library: configure against the prefix being filled, build and install into it.
crossBuild() {
  local source=$1
  shift
  local folder
  folder=$(debian_source_folder "$work" "$source")
  echo "  $(basename "$folder")"
  cmake -S "$folder" -B "$folder/build-windows" -G "Unix Makefiles" --log-level=WARNING \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWINDOWS_DEPENDENCIES="$prefix.partial" \
    -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$prefixMap" -DCMAKE_CXX_FLAGS="$prefixMap" "$@" >"$folder/configure.log"
  cmake --build "$folder/build-windows" -j "$jobs" >"$folder/build.log"
  cmake --install "$folder/build-windows" >"$folder/install.log"
}

# zlib: Debian ships it built for mingw; it goes into the prefix so the DLL travels with the rest.
mingw=/usr/x86_64-w64-mingw32
mkdir -p "$prefix.partial/include" "$prefix.partial/lib"
cp "$mingw/include/zlib.h" "$mingw/include/zconf.h" "$prefix.partial/include/"
cp "$mingw/lib/libz.dll.a" "$prefix.partial/lib/"
cp "$mingw/lib/zlib1.dll" "$prefix.partial/bin/"

crossBuild libpng1.6 -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix.partial/lib/libz.dll.a" -DZLIB_INCLUDE_DIR="$prefix.partial/include"
crossBuild libjpeg-turbo -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
crossBuild libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
# The sound decoders, static, so that they go inside SDL2_mixer.dll: the same formats play as with
# Debian's SDL2_mixer on Linux (MP3, OGG Vorbis, tracker modules, WAV).
soundStarted=$(date +%s)
crossBuild libogg -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
crossBuild libvorbis -DBUILD_SHARED_LIBS=OFF
# libmodplug has no CMake build: its own configure, for the same compilers as the toolchain file.
folder=$(debian_source_folder "$work" libmodplug)
echo "  $(basename "$folder")"
(cd "$folder" && ./configure --host=x86_64-w64-mingw32 --prefix="$prefix.partial" \
  --enable-static --disable-shared \
  CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
  CFLAGS="-O2 $prefixMap" CXXFLAGS="-O2 $prefixMap" >configure.log &&
  make -j "$jobs" >build.log && make install >install.log)
soundSeconds=$(($(date +%s) - soundStarted))
# libmodplug is C++: its runtime (and winpthread beneath it) is linked into the DLL too (-static),
# which then imports no more than before.
crossBuild libsdl2-mixer -DCMAKE_SHARED_LINKER_FLAGS=-static \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -Dvorbisfile_LINK_LIBRARIES="$prefix.partial/lib/libvorbis.a;$prefix.partial/lib/libogg.a" \
  -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=ON -DSDL2MIXER_MOD_MODPLUG_SHARED=OFF \
  -DSDL2MIXER_MOD_XMP=OFF \
  -Dmodplug_COMPILE_OPTIONS=-DMODPLUG_STATIC -Dmodplug_LINK_LIBRARIES=stdc++ \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON

# Licences beside the versions, for the archive's README.
debian_licences "$work" "$prefix.partial/licenses"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix.partial/licenses/zlib.txt"
{
  echo "$versions"
  echo "zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
} >"$prefix.partial/versions.txt"
rm -rf "$work"
mv "$prefix.partial" "$prefix"
echo "Built in $(($(date +%s) - started)) s (the sound decoders in $soundSeconds s)"
echo "$prefix"

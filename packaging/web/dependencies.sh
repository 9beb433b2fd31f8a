#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer with the decoders below, libpng,
# libjpeg-turbo, zlib) for WebAssembly with Debian's emscripten, from Debian's own source packages,
# into a prefix kept in the cache and reused until a source version, emscripten or this script
# changes. The sources come through apt with a source list of our own kept in the cache
# (packaging/debianSources.sh), so the machine's apt configuration is left as it is. Everything is
# linked statically into the page's one .wasm. Installs first what the web build is made with.
# Prints the prefix on its last line.
#   packaging/web/dependencies.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/web
cache=${KELVADOR_CACHE:-$HOME/.cache/kelvador}
sources=(zlib libpng1.6 libjpeg-turbo libsdl2 libsdl2-mixer libmodplug)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

# emscripten (with its clang, binaryen and node), dpkg-dev to unpack Debian's sources, the
# header-only CLI11 and stb that the framework builds with everywhere.
. "$root/scripts/packages.sh"
install_missing cmake make emscripten dpkg-dev libcli11-dev libstb-dev zip
. "$here/emscripten.sh"

mkdir -p "$cache"
. "$root/packaging/debianSources.sh"
debian_sources "$cache/web-apt"
emscripten=$(dpkg-query -W -f='${Version}' emscripten)
key=$( (echo "$versions"; echo "emscripten=$emscripten"; cat "$0" "$here/emscripten.sh") | sha256sum | cut -c1-16)
prefix=$cache/web-deps-$key
if ! debian_claim "$prefix"; then
  echo "$prefix"
  exit 0
fi

echo "Building the web libraries into $prefix:"
echo "$versions"
started=$(date +%s)
work=$prefix.sources
rm -rf "$prefix.partial"
mkdir -p "$prefix.partial"
debian_unpack "$work"

# Each library but zlib: configured with emscripten's CMake toolchain against the prefix being
# filled, built and installed into it, static. A configure check that runs a test program runs it
# with plain node: the toolchain's emulator passes node an option that this node refuses (the
# check would read the refusal's exit code as its answer).
webBuild() {
  local folder
  folder=$(debian_source_folder "$work" "$1")
  shift
  echo "  $(basename "$folder")"
  emcmake cmake -S "$folder" -B "$folder/build-web" -G "Unix Makefiles" --log-level=WARNING \
    -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DCMAKE_PREFIX_PATH="$prefix.partial" \
    -DCMAKE_FIND_ROOT_PATH="$prefix.partial" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" "$@" >"$folder/configure.log"
  cmake --build "$folder/build-web" -j "$jobs" >"$folder/build.log"
  cmake --install "$folder/build-web" >"$folder/install.log"
}

# zlib through its own configure script: its CMake build fails under emscripten.
folder=$(debian_source_folder "$work" zlib)
echo "  $(basename "$folder")"
(cd "$folder" && emconfigure ./configure --static --prefix="$prefix.partial" >configure.log &&
  emmake make -j "$jobs" libz.a >build.log && emmake make install >install.log)

webBuild libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix.partial/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix.partial/include"
# No SIMD: WebAssembly's is not one libjpeg-turbo knows.
webBuild libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# No threads: the page runs on the browser's main thread, and a pthread build would need the two
# cross-origin isolation headers from every host.
webBuild libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# The sound formats the desktop's SDL2_mixer plays (MP3, OGG Vorbis, tracker modules, WAV): MP3
# through its bundled dr_mp3, OGG Vorbis through its bundled stb_vorbis (no library to build),
# tracker modules through libmodplug, static, as on Windows. libmodplug has no CMake build: its
# own configure, with emscripten's compilers.
soundStarted=$(date +%s)
folder=$(debian_source_folder "$work" libmodplug)
echo "  $(basename "$folder")"
(cd "$folder" && emconfigure ./configure --prefix="$prefix.partial" --enable-static --disable-shared \
  CFLAGS=-O2 CXXFLAGS=-O2 >configure.log && emmake make -j "$jobs" >build.log && emmake make install >install.log)
webBuild libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix.partial/lib/cmake/SDL2" \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=ON -DSDL2MIXER_MOD_MODPLUG_SHARED=OFF -DSDL2MIXER_MOD_XMP=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
soundSeconds=$(($(date +%s) - soundStarted))

# Licences beside the versions, for the page's README.
debian_licences "$work" "$prefix.partial/licenses"
{
  echo "$versions"
  echo "emscripten=$emscripten"
} >"$prefix.partial/versions.txt"
rm -rf "$work"
mv "$prefix.partial" "$prefix"
echo "Built in $(($(date +%s) - started)) s (libmodplug and SDL2_mixer in $soundSeconds s)"
echo "$prefix"

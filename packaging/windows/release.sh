#!/usr/bin/env bash
# Cross-builds a production for 64-bit Windows and packs dist/NAME-VERSION-windows-x64.zip: one
# folder NAME/ with NAME.exe (the demo), its capture tool (CAPTURE.exe), the DLLs they need that
# are not part of Windows, data/, the libraries' licences, LICENSE.txt (the production's licence)
# and README.txt (its release/README-windows.txt with @VERSION@ and @LIBRARIES@ filled in).
# Installs what it builds with, builds the libraries once into the cache (dependencies.sh) and the
# demo system into build-windows/. A production with a CMake project of its own (release.conf's
# `project`) is built against the demo system installed from there into build-windows/framework/,
# as its makers build it on Linux. The same sources give the same archive: every file has the
# time of SOURCE_DATE_EPOCH (the last commit's when unset), in a fixed order, and the programs
# hold no build folder. Prints the archive's path on its last line.
#   packaging/windows/release.sh [PRODUCTION]      (scripts/release windows [PRODUCTION])
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/windows
mingw=x86_64-w64-mingw32
. "$root/packaging/production.sh"
read_production "${1:-$root/productions/kelvador}"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
readme=$production/release/README-windows.txt
if [ ! -f "$readme" ]; then
  echo "$production has no release/README-windows.txt, the Windows folder's README" >&2
  exit 1
fi

dependencies=$("$here/dependencies.sh" | tee /dev/stderr | tail -1)

build=$root/build-windows
# A build folder first configured against other libraries (an older prefix) starts afresh: CMake
# keeps the paths of the libraries it found there. Each folder notes which it was made with.
forgetOtherLibraries() {
  [ "$(cat "$1/libraries.txt" 2>/dev/null)" = "$2" ] && return 0
  rm -rf "$1"
  mkdir -p "$1"
  echo "$2" >"$1/libraries.txt"
}
forgetOtherLibraries "$build" "$dependencies"

# The header-only libraries (CLI11, stb_image) are the same on every system: a copy of their headers
# (and CLI11's package file), so that the host's /usr/include never reaches the cross-compiler.
headers=$build/headers
rm -rf "$headers"
mkdir -p "$headers/include" "$headers/share/cmake"
cp -a /usr/include/CLI /usr/include/stb "$headers/include/"
cp -a /usr/share/cmake/CLI11 "$headers/share/cmake/"

# Everything a cross build is configured with; the sources' folder is "." in the programs.
cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
  -DCLI11_DIR="$headers/share/cmake/CLI11"
  -DCMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES="$headers/include")
prefixMap() {
  echo "-DCMAKE_C_FLAGS=-ffile-prefix-map=$1=. -DCMAKE_CXX_FLAGS=-ffile-prefix-map=$1=."
}
if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2046 # the flags are words
  cmake -S "$root" -B "$build" "${cross[@]}" $(prefixMap "$root") \
    -DWINDOWS_DEPENDENCIES="$dependencies" -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF >/dev/null
fi
if [ "$project" = "$root" ]; then
  cmake --build "$build" -j "$(nproc)" --target "$demo" "$capture"
  programs=$build
else
  cmake --build "$build" -j "$(nproc)"
  rm -rf "$build/framework"
  cmake --install "$build" --component framework --prefix "$build/framework" >/dev/null
  programs=$build/production-$name
  forgetOtherLibraries "$programs" "$dependencies;$build/framework"
  # shellcheck disable=SC2046
  cmake -S "$project" -B "$programs" "${cross[@]}" $(prefixMap "$project") \
    -DWINDOWS_DEPENDENCIES="$dependencies;$build/framework" >/dev/null
  cmake --build "$programs" -j "$(nproc)"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$programs/CMakeCache.txt")
[ -n "$version" ] || { echo "$project gives its project no VERSION" >&2; exit 1; }

archive=$name-$version-windows-x64
stage=$build/stage
folder=$stage/$name
rm -rf "$stage"
mkdir -p "$folder/licenses"
$mingw-strip -o "$folder/$name.exe" "$programs/$demo.exe"
$mingw-strip -o "$folder/$capture.exe" "$programs/$capture.exe"
for dll in "$dependencies"/bin/*.dll; do
  $mingw-strip -o "$folder/$(basename "$dll")" "$dll"
done
cp -r "$data" "$folder/data"
cp "$dependencies"/licenses/* "$folder/licenses/"

# The README names the versions inside: the production's and each library's Debian source version,
# and what the sound library plays.
libraries=$(sed 's/^\([^=]*\)=\(.*\)$/  \1 \2/' "$dependencies/versions.txt"
  echo "  SDL2_mixer plays MP3 (its built-in dr_mp3), OGG Vorbis (libvorbis), tracker modules"
  echo "  (MOD, S3M, XM, IT and more: libmodplug) and WAV; libgcc, libstdc++ and winpthread"
  echo "  (mingw-w64, GCC runtime library exception) are linked into the programs.")
awk -v version="$version" -v libraries="$libraries" \
  '{ gsub(/@VERSION@/, version); if ($0 == "@LIBRARIES@") print libraries; else print }' \
  "$readme" | sed 's/$/\r/' >"$folder/README.txt"

sed 's/$/\r/' "$licence" >"$folder/LICENSE.txt"

mkdir -p "$root/dist"
rm -f "$root/dist/$archive.zip"
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$root/dist/$archive.zip" -@)
echo "$root/dist/$archive.zip"

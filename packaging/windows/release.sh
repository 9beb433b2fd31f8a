#!/usr/bin/env bash
# Cross-builds the demo for 64-bit Windows and packs dist/kelvador-VERSION-windows-x64.zip: one
# folder kelvador/ with kelvador.exe (the demo), demo-capture.exe, the DLLs they need that are not
# part of Windows, data/, the libraries' licences and a README.txt. Installs what it builds with,
# builds the libraries once into the cache (dependencies.sh) and the program into build-windows/.
# Prints the archive's path on its last line.
#   packaging/windows/release.sh      (scripts/release windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/windows
mingw=x86_64-w64-mingw32

dependencies=$("$here/dependencies.sh" | tee /dev/stderr | tail -1)

# The header-only libraries (CLI11, stb_image) are the same on every system: a copy of their headers
# (and CLI11's package file), so that the host's /usr/include never reaches the cross-compiler.
build=$root/build-windows
headers=$build/headers
rm -rf "$headers"
mkdir -p "$headers/include" "$headers/share/cmake"
cp -a /usr/include/CLI /usr/include/stb "$headers/include/"
cp -a /usr/share/cmake/CLI11 "$headers/share/cmake/"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DWINDOWS_DEPENDENCIES="$dependencies" -DCLI11_DIR="$headers/share/cmake/CLI11" \
    -DCMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES="$headers/include" \
    -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF
fi
cmake "$build" -DWINDOWS_DEPENDENCIES="$dependencies" >/dev/null
cmake --build "$build" -j "$(nproc)" --target demo demo-capture

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kelvador-$version-windows-x64
stage=$build/stage
folder=$stage/kelvador
rm -rf "$stage"
mkdir -p "$folder/licenses"
$mingw-strip -o "$folder/kelvador.exe" "$build/demo.exe"
$mingw-strip -o "$folder/demo-capture.exe" "$build/demo-capture.exe"
for dll in "$dependencies"/bin/*.dll; do
  $mingw-strip -o "$folder/$(basename "$dll")" "$dll"
done
cp -r "$root/data" "$folder/data"
cp "$dependencies"/licenses/* "$folder/licenses/"

# The README names the versions inside: the demo's and each library's Debian source version.
libraries=$(sed 's/^\([^=]*\)=\(.*\)$/  \1 \2/' "$dependencies/versions.txt")
awk -v version="$version" -v libraries="$libraries" \
  '{ gsub(/@VERSION@/, version); if ($0 == "@LIBRARIES@") print libraries; else print }' \
  "$here/README.txt" | sed 's/$/\r/' >"$folder/README.txt"

sed 's/$/\r/' "$root/LICENSE" >"$folder/LICENSE.txt"

mkdir -p "$root/dist"
rm -f "$root/dist/$name.zip"
# The same sources give the same zip: its files in name order, each with the last commit's time.
find "$folder" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}" {} +
(cd "$stage" && find kelvador | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$root/dist/$name.zip")
echo "$root/dist/$name.zip"

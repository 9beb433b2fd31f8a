#!/usr/bin/env bash
# Builds the web pages and packs dist/kelvador-VERSION-web.zip: one folder kelvador-web/ for any
# static web host, with KELVADOR's page (index.html), TURNTABLE's (turntable.html) and LANTERN's
# (lantern.html, drawn with shaders on WebGL 2), each with its script, its .wasm and its packed
# data, the page's own script (page.js), the libraries' licences and a README. The archive is
# reproducible: its files in a fixed order, all dated SOURCE_DATE_EPOCH (scripts/release sets it
# to the last commit's time). Installs what it builds with, builds the libraries once into the
# cache (dependencies.sh) and the pages into build-web/. Prints the archive's path on its last line.
#   packaging/web/release.sh      (scripts/release web)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/web

dependencies=$("$here/dependencies.sh" | tee /dev/stderr | tail -1)
. "$here/emscripten.sh"
# glad writes the gl module's loader, for OpenGL ES 3.0 here.
. "$root/scripts/packages.sh"
install_missing python3-glad

# The header-only libraries (CLI11, stb_image): a copy of their headers, so that the host's
# /usr/include never reaches the compiler.
build=$root/build-web
headers=$build/headers
rm -rf "$headers"
mkdir -p "$headers/include" "$headers/share/cmake"
cp -a /usr/include/CLI /usr/include/stb "$headers/include/"
cp -a /usr/share/cmake/CLI11 "$headers/share/cmake/"

if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF -DDEMO_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$dependencies" -DCMAKE_FIND_ROOT_PATH="$dependencies" \
    -DCLI11_DIR="$headers/share/cmake/CLI11" -DCMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES="$headers/include" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
fi
cmake "$build" -DCMAKE_PREFIX_PATH="$dependencies" -DCMAKE_FIND_ROOT_PATH="$dependencies" >/dev/null
cmake --build "$build" -j 8 --target kelvador turntable lantern

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kelvador-$version-web
stage=$build/stage
folder=$stage/kelvador-web
rm -rf "$stage"
mkdir -p "$folder/licenses"
for page in kelvador turntable lantern; do
  cp "$build/$page.js" "$build/$page.wasm" "$build/$page.data" "$folder/"
  # emscripten names each data package with a random identifier; the data's own hash, shaped
  # as one, names it the same at every build.
  uuid=$(sha256sum "$build/$page.data" | sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)\(.\{12\}\).*/\1-\2-\3-\4-\5/')
  sed -i "s/\"package_uuid\":\"[^\"]*\"/\"package_uuid\":\"$uuid\"/" "$folder/$page.js"
done
sed 's/@PAGE@/kelvador/g; s/@TITLE@/KELVADOR/g; s/@FACTORY@/createKelvador/g' "$here/page.html" >"$folder/index.html"
sed 's/@PAGE@/turntable/g; s/@TITLE@/TURNTABLE/g; s/@FACTORY@/createTurntable/g' "$here/page.html" >"$folder/turntable.html"
sed 's/@PAGE@/lantern/g; s/@TITLE@/LANTERN/g; s/@FACTORY@/createLantern/g' "$here/page.html" >"$folder/lantern.html"
cp "$here/page.js" "$folder/"
cp "$dependencies"/licenses/* "$folder/licenses/"

libraries=$(sed 's/^\([^=]*\)=\(.*\)$/  \1 \2/' "$dependencies/versions.txt")
awk -v version="$version" -v libraries="$libraries" \
  '{ gsub(/@VERSION@/, version); if ($0 == "@LIBRARIES@") print libraries; else print }' \
  "$here/README.txt" >"$folder/README.txt"

# Reproducible: every file dated the same, added in sorted order, without extra attributes.
find "$stage" -exec touch -h -d "@${SOURCE_DATE_EPOCH:?scripts/release sets SOURCE_DATE_EPOCH}" {} +
mkdir -p "$root/dist"
rm -f "$root/dist/$name.zip"
(cd "$stage" && find kelvador-web | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$root/dist/$name.zip")
echo "$root/dist/$name.zip"

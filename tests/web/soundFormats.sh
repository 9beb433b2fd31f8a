# The sound formats in the browser (soundFormats.mjs): the program soundFormats/soundFormats.cpp
# linked with emscripten against the libraries the pages link (packaging/web/dependencies.sh,
# built by web_release, so found in the cache), the files of ../support/sounds.sh, and chromium
# with playwright-core as web_release left them.
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../support/sounds.sh"
set -eo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$build_dir/web/node_modules.path" ] || fail "no unpacked web archive (web_release)"
libraries=$(packaging/web/dependencies.sh 2>/dev/null | tail -n 1)
. packaging/web/emscripten.sh

em++ -O2 "$here/soundFormats/soundFormats.cpp" -o "$work_dir/soundFormats.js" \
    -I"$libraries/include/SDL2" "$libraries/lib/libSDL2_mixer.a" "$libraries/lib/libmodplug.a" "$libraries/lib/libSDL2.a" \
    -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 \
    -sEXPORTED_FUNCTIONS=_main,_soundPlay,_soundLoud,_soundSamples -sEXPORTED_RUNTIME_METHODS=ccall,FS \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$PWD/packaging/web/libraryFunctions.json" \
    >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "the sound program does not link"
make_sounds "$work_dir/sounds"
NODE_MODULES=$(cat "$build_dir/web/node_modules.path") node "$here/soundFormats.mjs" \
    "$work_dir/soundFormats.js" "$work_dir/sounds" $sound_kinds || fail "a sound format does not play"
echo "web_sound_formats: ok"

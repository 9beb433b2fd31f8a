# The platform contract in the browser: platform_conformance_tests built into the web build
# (DEMO_PLATFORM_TESTS) with the pages' link options, and run in a page of its own in headless
# chromium (conformance.mjs).
set -euo pipefail
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
[ -f "$build_dir/web/node_modules.path" ] || { echo "no unpacked web archive (web_release)" >&2; exit 1; }
. packaging/web/emscripten.sh
cmake build-web -DDEMO_PLATFORM_TESTS=ON >/dev/null
cmake --build build-web -j 4 --target platform_conformance_tests >/dev/null
folder=$build_dir/web-conformance
rm -rf "$folder"
mkdir -p "$folder"
cp build-web/tests/platform_conformance_tests.js build-web/tests/platform_conformance_tests.wasm tests/web/conformance.html "$folder/"
NODE_MODULES=$(cat "$build_dir/web/node_modules.path") exec node tests/web/conformance.mjs "$folder"

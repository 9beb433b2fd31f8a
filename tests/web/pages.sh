# The web pages in Debian's chromium, headless, on the loopback (pages.mjs).
set -euo pipefail
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
[ -f "$build_dir/web/node_modules.path" ] || { echo "no unpacked web archive (web_release)" >&2; exit 1; }
rm -rf "$build_dir/web-golden"
NODE_MODULES=$(cat "$build_dir/web/node_modules.path") exec node tests/web/pages.mjs "$build_dir/web/kelvador-web"

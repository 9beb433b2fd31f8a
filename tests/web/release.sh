# The web archive, built as `scripts/release web` builds it and unpacked into the build folder's
# web/ for web_pages; and what the pages are driven with: chromium from Debian, playwright-core
# from the npm registry (pinned by package-lock.json) into the cache, outside the clone.
set -euo pipefail
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
. scripts/packages.sh
install_missing chromium unzip
# npm comes with Debian's nodejs as its own package; a node that carries npm needs none.
command -v npm >/dev/null || install_missing npm

archive=$(scripts/release web | tail -1)
rm -rf "$build_dir/web"
mkdir -p "$build_dir/web"
unzip -q "$archive" -d "$build_dir/web"
[ -f "$build_dir/web/kelvador-web/index.html" ] || { echo "no index.html in $archive" >&2; exit 1; }
# Reproducible: every entry dated the last commit's day (SOURCE_DATE_EPOCH), in sorted order.
listing=$(unzip -Z -T "$archive" | awk '$NF ~ /^kelvador-web/ { print $(NF - 1), $NF }')
dates=$(awk '{ print substr($1, 1, 8) }' <<<"$listing" | sort -u)
day=$(TZ=UTC date -d "@$(git log -1 --format=%ct)" +%Y%m%d)
[ "$dates" = "$day" ] || { echo "entries of $archive not all dated $day: $dates" >&2; exit 1; }
awk '{ print $2 }' <<<"$listing" | LC_ALL=C sort -c || { echo "entries of $archive not in sorted order" >&2; exit 1; }

modules=${KELVADOR_CACHE:-$HOME/.cache/kelvador}/web-test-node-$(sha256sum tests/web/package-lock.json | cut -c1-16)
if [ ! -d "$modules/node_modules/playwright-core" ]; then
  rm -rf "$modules.partial"
  mkdir -p "$modules.partial"
  cp tests/web/package.json tests/web/package-lock.json "$modules.partial/"
  (cd "$modules.partial" && npm ci --no-audit --no-fund --ignore-scripts >&2)
  rm -rf "$modules"
  mv "$modules.partial" "$modules"
fi
echo "$modules/node_modules" >"$build_dir/web/node_modules.path"
echo "web_release: ok"

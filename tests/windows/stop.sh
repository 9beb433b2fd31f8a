# Ends the Wine server of the tests' prefix and removes the prefix.
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
prefix=$(cat "$build_dir/windows/wineprefix" 2>/dev/null) || exit 0
WINEPREFIX=$prefix wineserver --kill 2>/dev/null
rm -rf "$(dirname "$prefix")" "$build_dir/windows/wineprefix"

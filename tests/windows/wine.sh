# wine.sh PROGRAM.exe [ARGUMENT...] : runs a program of the Windows build under Wine, in the
# prefix release.sh made, and ends with its exit code. Wine says nothing of its own unless WINEDEBUG
# asks for it.
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
WINEPREFIX=$(cat "$build_dir/windows/wineprefix") || exit 1
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"

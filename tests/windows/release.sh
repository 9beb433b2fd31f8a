# Makes the Windows archives of KELVADOR and of TURNTABLE (built against the installed framework)
# with scripts/release windows, unpacks them into the build folder's windows/ and makes a fresh
# Wine prefix for the tests that run them (wine.sh).
set -euo pipefail
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
out=$build_dir/windows
archive=$(scripts/release windows | tail -n 1)
example=$(scripts/release windows examples/turntable | tail -n 1)
rm -rf "$out"
mkdir -p "$out"
unzip -q "$archive" -d "$out"
unzip -q "$example" -d "$out"
prefix=$(mktemp -d)/wine
echo "$prefix" >"$out/wineprefix"
# Without asking to install Wine's .NET and HTML engines, which the programs do not use.
started=$(date +%s)
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init
WINEPREFIX=$prefix wineserver --wait
for zip in "$archive" "$example"; do echo "archive: $zip ($(stat -c %s "$zip") bytes)"; done
echo "Wine prefix made in $(($(date +%s) - started)) s"

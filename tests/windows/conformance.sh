# The platform contract under Wine: platform_conformance_tests built into the Windows build
# (DEMO_PLATFORM_TESTS), run beside the unpacked release's DLLs in the prefix release.sh made.
set -euo pipefail
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
programs=$build_dir/windows/kelvador
[ -d "$programs" ] || { echo "no unpacked Windows build" >&2; exit 1; }
cmake build-windows -DDEMO_PLATFORM_TESTS=ON >/dev/null
cmake --build build-windows -j "$(nproc)" --target platform_conformance_tests >/dev/null
cp build-windows/tests/platform_conformance_tests.exe "$programs/"
export SDL_AUDIODRIVER=dummy
exec bash "$(dirname "$0")/wine.sh" "$programs/platform_conformance_tests.exe"

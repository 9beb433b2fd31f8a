# LANTERN, the example drawn with shaders, cross-built in the Windows build of the release
# (build-windows/, which builds it in-tree since it installs no framework) and run under Wine
# from a folder of its own with the release's DLLs: its 3.3 core profile and its OpenGL functions
# come through the same loader as on Linux, and its golden moments match the Linux references.
set -euo pipefail
build_dir=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}
root=$(pwd)
cmake --build build-windows -j "$(nproc)" --target lantern-capture >/dev/null
folder=$build_dir/windows/lantern
rm -rf "$folder"
mkdir -p "$folder"
cp build-windows/lantern-capture.exe "$build_dir"/windows/kelvador/*.dll "$folder/"
cp -r examples/lantern/data "$folder/"
cd "$folder"
bash "$root/tests/windows/wine.sh" lantern-capture.exe --fps 10 --size 320x240 --to 14.9 --frames frames \
    >stdout 2>stderr || { cat stderr; echo "FAIL: lantern-capture.exe ended with $?"; exit 1; }
if grep -F '(gl)' stdout; then echo "FAIL: the shaders said something under Wine"; exit 1; fi
grep -v '^#' "$root/examples/lantern/golden/moments.txt" | while read -r moment frame; do
    captured=frames/$(printf 'frame-%06d.png' "$frame")
    "$build_dir/tests/compare_pictures" "$captured" "$root/examples/lantern/golden/$moment.png" "difference-$moment.png" ||
        { echo "FAIL: the moment $moment under Wine is not its reference; see $folder"; exit 1; }
done
echo "shader example under Wine: ok"

# Every executable and DLL of the Windows folders (KELVADOR's and TURNTABLE's) imports only from
# Windows' own DLLs and from DLLs shipped in its folder: nothing to install on a fresh Windows.
# Each demo holds its resources: the setup dialog's template and the production's icon.
set -euo pipefail
unpacked=${DEMO_BUILD_DIR:?DEMO_BUILD_DIR is not set}/windows
# The system DLLs of a fresh 64-bit Windows 10 that the programs and the libraries may name.
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|winmm|version|setupapi|opengl32|glu32|msvcrt|comctl32|comdlg32|dinput8|dxgi|d3d9|d3d11|dsound|hid|cfgmgr32|ws2_32|shlwapi|uxtheme|dwmapi|api-ms-win-[a-z0-9-]+)\.dll$'
status=0
# folder | its two programs
for entry in "kelvador|kelvador.exe demo-capture.exe" "turntable|turntable.exe turntable-capture.exe"; do
  folder=$unpacked/${entry%%|*}
  shipped=$(cd "$folder" && ls ./*.dll | sed 's|^\./||' | tr 'A-Z' 'a-z')
  for file in "$folder"/*.exe "$folder"/*.dll; do
    while read -r dll; do
      lower=$(echo "$dll" | tr 'A-Z' 'a-z')
      if ! grep -Eq "$system" <<<"$lower" && ! grep -qxF "$lower" <<<"$shipped"; then
        echo "FAIL: ${entry%%|*}/$(basename "$file") imports $dll, which is neither Windows' own nor in the folder"
        status=1
      fi
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p')
  done
  for program in ${entry#*|}; do
    [ -f "$folder/$program" ] || { echo "FAIL: no $program in ${entry%%|*}/"; status=1; }
  done
  # The demo carries the setup dialog's template and the production's icon for Explorer.
  demo=${entry#*|}
  resources=$(x86_64-w64-mingw32-windres -i "$folder/${demo%% *}" -O rc 2>&1)
  for resource in "101 DIALOGEX" "RT_GROUP_ICON"; do
    grep -q "$resource" <<<"$resources" || { echo "FAIL: ${demo%% *} has no $resource"; status=1; }
  done
done
[ $status = 0 ] && echo "imports: ok"
exit $status

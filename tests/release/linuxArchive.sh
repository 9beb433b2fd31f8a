# The Linux release archives of KELVADOR and of the example productions TURNTABLE and LANTERN, as
# `scripts/release linux [PRODUCTION]` builds them in its Debian 11 root: each holds its programs,
# data, README and the zlib LICENSE; every program and library in it needs glibc 2.31 at most
# (Ubuntu 20.04, Debian 11) and the programs carry their C++ runtime. It makes the roots for the
# tries that follow (linuxMinimalRoot.sh), which hold the display and so should not wait for them.
. "$(dirname "$0")/lib.sh"

# production name demo capture
productions="productions/kelvador kelvador demo demo-capture
examples/turntable turntable turntable turntable-capture
examples/lantern lantern lantern lantern-capture"
while read -r production name demo capture; do
    release linux "$production"
    expect_eq "${made[*]}" "$(archive_of "$name")" "the archive of $name"
    unpack "${made[0]}"
    expect_eq "${folder##*/}" "$name" "the archive's folder"
    for file in "$name" "$demo" "$capture" README LICENSE data lib/demosystem/demo-gtk-dialog.so; do
        [ -e "$folder/$file" ] || fail "the archive of $name lacks $name/$file"
    done
    cmp -s "$folder/LICENSE" LICENSE || fail "$name/LICENSE is not the project's licence"
    grep -q "zlib" "$folder/README" || fail "$name/README does not name its licence"

    # glibc 2.31 at most, in every ELF file; the C++ runtime linked into the programs.
    for file in "${elf_files[@]}"; do
        newest=$(objdump -T "$file" | grep -o 'GLIBC_[0-9][0-9.]*' | sort -uV | tail -1)
        [ "$(printf '%s\n' "$newest" GLIBC_2.31 | sort -V | tail -1)" = GLIBC_2.31 ] ||
            fail "${file#$work_dir/} needs $newest"
        echo "${file#$work_dir/}: ${newest:-no glibc symbol}"
    done
    for program in "$demo" "$capture" lib/demosystem/demo-gtk-dialog.so; do
        objdump -p "$folder/$program" | grep -qE 'NEEDED +lib(stdc\+\+|gcc_s)' &&
            fail "$name/$program needs the system's C++ runtime"
    done
done <<<"$productions"

for made_root in archive_root minimal_desktop_root; do
    $made_root >/dev/null 2>"$work_dir/stderr" || fail "$made_root was not made"
done
echo "linux release archives: ok"

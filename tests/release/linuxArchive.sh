# The Linux release archive as `scripts/release linux` builds it in its Debian 11 root: every
# program and library in it needs glibc 2.31 at most (Ubuntu 20.04, Debian 11) and the programs
# carry their C++ runtime. It makes the minimal root for the tries that follow
# (linuxMinimalRoot.sh), which hold the display and so should not wait for it.
. "$(dirname "$0")/lib.sh"

scripts/release linux >"$work_dir/stdout" 2>"$work_dir/stderr" || fail "scripts/release linux failed"
unpack
for file in kelvador demo demo-capture README data/soundtrack.mp3 lib/demosystem/demo-gtk-dialog.so; do
    [ -e "$folder/$file" ] || fail "the archive lacks kelvador/$file"
done

# glibc 2.31 at most, in every ELF file; the C++ runtime linked into the programs.
for file in "${elf_files[@]}"; do
    newest=$(objdump -T "$file" | grep -o 'GLIBC_[0-9][0-9.]*' | sort -uV | tail -1)
    [ "$(printf '%s\n' "$newest" GLIBC_2.31 | sort -V | tail -1)" = GLIBC_2.31 ] ||
        fail "${file#$work_dir/} needs $newest"
    echo "${file#$work_dir/}: ${newest:-no glibc symbol}"
done
for program in demo demo-capture lib/demosystem/demo-gtk-dialog.so; do
    objdump -p "$folder/$program" | grep -qE 'NEEDED +lib(stdc\+\+|gcc_s)' && fail "$program needs the system's C++ runtime"
done

minimal_root >/dev/null 2>"$work_dir/stderr" || fail "the minimal root was not made"
echo "linux release archive: ok"

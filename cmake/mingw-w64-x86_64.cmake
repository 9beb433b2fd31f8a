# Cross-builds for 64-bit Windows with Debian's mingw-w64 (gcc 12, posix thread model: the demo and
# its tests use std::thread, which gcc 12's win32 model does not provide).
# Libraries are looked up in the mingw sysroot and in the prefix of the cross-built dependencies,
# never among the host's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# WINDOWS_DEPENDENCIES: the prefixes the cross-built libraries are installed in (or go to), such
# as the libraries' and, for a production of its own, the demo system's.
set(WINDOWS_DEPENDENCIES "" CACHE STRING "Prefixes of the libraries cross-built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${WINDOWS_DEPENDENCIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Nothing from the compiler's runtime is left to install beside the program. winpthread goes whole
# into the programs only: its archive carries a version resource, which would collide with the
# libraries' own in their DLLs (C code that needs no pthread).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

#pragma once
// Opening the files a production reads (pictures, models) and asking what may be read and
// written, the same way on every system.

#include <cstdint>
#include <cstdio>

namespace demosystem::platform {

// Opens `path` for reading, in binary, when it names a regular file; null for anything else. A
// FIFO or a terminal would wait for a writer, a device could stream without end, and a directory
// opens with fopen on Linux but holds nothing to read. Never waits. `size`, when given, gets the
// file's size at the open.
std::FILE* openRegularFile(const char* path, std::uint64_t* size = nullptr);

// Whether the file at `path` may be read; false with errno saying why not.
bool canRead(const char* path);

// Whether a new file can be made in `folder` (an empty name: the current folder). It is tried with
// one that is removed again at once, since the permission bits do not tell (root, read-only file
// systems, /proc).
bool folderWritable(const char* folder);

}  // namespace demosystem::platform

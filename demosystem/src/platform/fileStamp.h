#pragma once
// What a file watch that looks at its files (rather than being told of changes) compares: a
// file's modification time and size as the system keeps them. The systems that watch this way
// (windows/, web/) each read the stamp their own way; pollingWatch.cpp does the rest.

#include <cstdint>
#include <string>
#include <tuple>

namespace demosystem::platform {

struct FileStamp {
    std::int64_t time = 0;  // in the system's own units, as fine as it keeps them
    std::uint64_t size = 0;
    bool exists = false;

    bool operator!=(const FileStamp& other) const
    {
        return std::tie(time, size, exists) != std::tie(other.time, other.size, other.exists);
    }
};

// The stamp of `file` now; a file that is not there has none (`exists` false).
FileStamp fileStamp(const std::string& file);

}  // namespace demosystem::platform

// The file watch on Windows (fileWatch.h), by the files' modification times and sizes.
//
// The watched files are a handful of known ones, and the look comes once a frame: asking each
// file's attributes is cheaper and simpler than a directory change notification, and it sees the
// same changes (saved in place, renamed over, removed). The time is the system's own, to a tenth
// of a microsecond: the C runtime's stat counts whole seconds, and would miss a second save within
// the second of the first. A file caught half written is seen again when the writing has moved its
// time on.

#include <windows.h>

#include <map>
#include <tuple>

#include "demosystem/platform/fileWatch.h"

namespace demosystem::platform {
namespace {

// What is compared of a file; all zero for a file that is not there.
struct Seen {
    DWORD timeLow = 0, timeHigh = 0, sizeLow = 0, sizeHigh = 0;

    bool operator!=(const Seen& other) const
    {
        return std::tie(timeLow, timeHigh, sizeLow, sizeHigh) !=
               std::tie(other.timeLow, other.timeHigh, other.sizeLow, other.sizeHigh);
    }
};

Seen look(const std::string& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return Seen{};
    return {data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime, data.nFileSizeLow,
            data.nFileSizeHigh};
}

}  // namespace

struct FileWatch::System {
    std::map<std::string, Seen> seen;
};

FileWatch::FileWatch() = default;
FileWatch::~FileWatch() = default;

bool FileWatch::start(const std::vector<std::string>& files, std::string&, std::vector<Refusal>&)
{
    system = std::make_unique<System>();
    for (const std::string& file : files)
        system->seen[file] = look(file);
    return true;
}

std::set<std::string> FileWatch::changed()
{
    std::set<std::string> changed;
    if (!system) return changed;
    for (auto& [file, seen] : system->seen) {
        const Seen now = look(file);
        if (now != seen) changed.insert(file);
        seen = now;
    }
    return changed;
}

}  // namespace demosystem::platform

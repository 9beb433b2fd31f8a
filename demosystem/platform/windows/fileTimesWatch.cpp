// The file watch on Windows (fileWatch.h), by the files' modification times.
//
// The watched files are a handful of known ones, and the look comes once a frame: asking each
// file's time is cheaper and simpler than a directory change notification, and it sees the same
// changes (saved in place, renamed over, removed). A file caught half written is seen again when
// the writing has moved its time on.

#include <filesystem>
#include <map>
#include <system_error>

#include "demosystem/platform/fileWatch.h"

namespace platform {
namespace {

using Time = std::filesystem::file_time_type;

// The earliest time stands for a file that is not there.
Time modifiedTime(const std::string& file)
{
    std::error_code error;
    const Time time = std::filesystem::last_write_time(file, error);
    return error ? Time::min() : time;
}

}  // namespace

struct FileWatch::System {
    std::map<std::string, Time> seen;
};

FileWatch::FileWatch() = default;
FileWatch::~FileWatch() = default;

bool FileWatch::start(const std::vector<std::string>& files, std::string&, std::vector<Refusal>&)
{
    system = std::make_unique<System>();
    for (const std::string& file : files)
        system->seen[file] = modifiedTime(file);
    return true;
}

std::set<std::string> FileWatch::changed()
{
    std::set<std::string> changed;
    if (!system) return changed;
    for (auto& [file, seen] : system->seen) {
        const Time now = modifiedTime(file);
        if (now != seen) changed.insert(file);
        seen = now;
    }
    return changed;
}

}  // namespace platform

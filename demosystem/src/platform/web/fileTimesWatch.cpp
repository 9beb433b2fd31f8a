// The file watch in the browser (fileWatch.h), by the files' modification times and sizes as the
// standard library reads them: emscripten's file system has no change notification. The watched
// files are a handful, and the look comes once a frame.

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "demosystem/platform/fileWatch.h"

namespace demosystem::platform {
namespace {

// The time and the size; the earliest time stands for a file that is not there.
using Seen = std::pair<std::filesystem::file_time_type, std::uintmax_t>;

Seen look(const std::string& file)
{
    std::error_code timeError, sizeError;
    const auto time = std::filesystem::last_write_time(file, timeError);
    const auto size = std::filesystem::file_size(file, sizeError);
    if (timeError) return {std::filesystem::file_time_type::min(), 0};
    return {time, sizeError ? 0 : size};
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

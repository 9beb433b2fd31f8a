// The file watch (fileWatch.h) of the systems without change notification, by each file's stamp
// (fileStamp.h), asked at every look. The watched files are a handful of known ones and the look
// comes once a frame, so asking is cheap, and it sees the same changes a notification would
// (saved in place, renamed over, removed). A file caught half written is seen again when the
// writing has moved its stamp on.

#include <map>

#include "demosystem/platform/fileWatch.h"
#include "platform/fileStamp.h"

namespace demosystem::platform {

struct FileWatch::System {
    std::map<std::string, FileStamp> seen;
};

FileWatch::FileWatch() = default;
FileWatch::~FileWatch() = default;

bool FileWatch::start(const std::vector<std::string>& files, std::string&, std::vector<Refusal>&)
{
    system = std::make_unique<System>();
    for (const std::string& file : files)
        system->seen[file] = fileStamp(file);
    return true;
}

std::set<std::string> FileWatch::changed()
{
    std::set<std::string> changed;
    if (!system) return changed;
    for (auto& [file, seen] : system->seen) {
        const FileStamp now = fileStamp(file);
        if (now != seen) changed.insert(file);
        seen = now;
    }
    return changed;
}

}  // namespace demosystem::platform

// The pictures watched on Windows by their modification times; see pictureReload.h.
//
// The pictures are a handful of known files, and the check runs once a frame: asking each file's
// time is cheaper and simpler than a directory change notification, and it sees the same changes
// (saved in place, renamed over, removed). A picture caught half written is reported as unreadable
// and loaded again when the writing has moved its time on.

#include <filesystem>
#include <map>
#include <system_error>

#include "demosystem/core/production.h"
#include "demosystem/transport/pictureReload.h"

namespace {

// A picture's time on disk; the earliest time stands for a file that is not there.
std::filesystem::file_time_type modifiedTime(const char* path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

}  // namespace

struct PictureWatcher::Watch {
    std::map<const PictureFile*, std::filesystem::file_time_type> seen;
};

PictureWatcher::PictureWatcher() = default;
PictureWatcher::~PictureWatcher() = default;

bool PictureWatcher::start(const Production& watched)
{
    production = &watched;
    watch = std::make_unique<Watch>();
    for (std::size_t i = 0; i < watched.pictureCount; ++i)
        watch->seen[&watched.pictures[i]] = modifiedTime(watched.pictures[i].path);
    return true;
}

std::set<const PictureFile*> PictureWatcher::changedPictures()
{
    std::set<const PictureFile*> changed;
    if (!watch) return changed;
    for (auto& [picture, seen] : watch->seen) {
        const auto now = modifiedTime(picture->path);
        if (now != seen) changed.insert(picture);
        seen = now;
    }
    return changed;
}

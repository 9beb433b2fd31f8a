// The pictures watched on Windows by their modification times; see pictureReload.h.
//
// The pictures are a handful of known files, and the check runs once a frame: asking each file's
// time is cheaper and simpler than a directory change notification, and it sees the same changes
// (saved in place, renamed over, removed). A picture caught half written is reported as unreadable
// and loaded again when the writing has moved its time on.

#include <array>
#include <filesystem>
#include <map>
#include <system_error>

#include "demosystem/core/production.h"
#include "demosystem/core/productionPictures.h"
#include "demosystem/platform/window.h"
#include "demosystem/transport/pictureReload.h"

namespace demosystem {

namespace {

using Times = std::array<std::filesystem::file_time_type, 2>;

// The times on disk of the files a picture may load from; the earliest time stands for a file
// that is not there.
Times modifiedTimes(const PictureFile& picture)
{
    Times times;
    const auto files = candidatePaths(picture, platform::renderScale());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        times[i] = files[i] ? std::filesystem::last_write_time(files[i], error) : Times::value_type::min();
        if (error) times[i] = Times::value_type::min();
    }
    return times;
}

}  // namespace

struct PictureWatcher::Watch {
    std::map<const PictureFile*, Times> seen;
};

PictureWatcher::PictureWatcher() = default;
PictureWatcher::~PictureWatcher() = default;

bool PictureWatcher::start(const Production& watched)
{
    production = &watched;
    watch = std::make_unique<Watch>();
    for (std::size_t i = 0; i < watched.pictureCount; ++i)
        watch->seen[&watched.pictures[i]] = modifiedTimes(watched.pictures[i]);
    return true;
}

std::set<const PictureFile*> PictureWatcher::changedPictures()
{
    std::set<const PictureFile*> changed;
    if (!watch) return changed;
    for (auto& [picture, seen] : watch->seen) {
        const Times now = modifiedTimes(*picture);
        if (now != seen) changed.insert(picture);
        seen = now;
    }
    return changed;
}

}  // namespace demosystem

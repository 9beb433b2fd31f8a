// The picture reload; see pictureReload.h. Which files changed is the system's to say
// (platform/fileWatch.h); which pictures they are, and in which order they are loaded again, is
// the same everywhere.

#include "demosystem/transport/pictureReload.h"

#include "demosystem/core/production.h"
#include "demosystem/core/productionPictures.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"

namespace demosystem {

PictureWatcher::PictureWatcher() = default;
PictureWatcher::~PictureWatcher() = default;

bool PictureWatcher::start(const Production& watched)
{
    production = &watched;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < watched.pictureCount; ++i)
        for (const char* file : candidatePaths(watched.pictures[i], platform::renderScale()))
            if (file) files.push_back(file);
    std::string why;
    std::vector<platform::FileWatch::Refusal> refused;
    if (!watch.start(files, why, refused)) {
        logLine("dev", "pictures are not watched: %s", why.c_str());
        return false;
    }
    for (const auto& refusal : refused)
        logLine("dev", "%s is not watched: %s", refusal.folder.c_str(), refusal.reason.c_str());
    return true;
}

std::set<const PictureFile*> PictureWatcher::changedPictures()
{
    std::set<const PictureFile*> changed;
    const double scale = platform::renderScale();
    for (const std::string& file : watch.changed())
        for (std::size_t i = 0; i < production->pictureCount; ++i)
            for (const char* candidate : candidatePaths(production->pictures[i], scale))
                if (candidate && file == candidate) changed.insert(&production->pictures[i]);
    return changed;
}

int PictureWatcher::reloadChanged()
{
    std::set<const PictureFile*> changed = changedPictures();
    if (changed.empty()) return 0;
    // A picture whose texture a later one of the table loads again never shows (the last two
    // titles share the default texture): those later ones are loaded again after it, so the
    // texture ends as the start-up leaves it.
    const PictureFile* const end = production->pictures + production->pictureCount;
    for (const PictureFile* picture : std::set<const PictureFile*>(changed))
        for (const PictureFile* later = picture + 1; later < end; ++later)
            if (*later->texture == *picture->texture) changed.insert(later);

    for (const PictureFile* picture : changed)  // in the order of the table
        if (!reloadPicture(*picture))
            logLine("dev", "%s could not be loaded again; the picture stays as it was",
                    picturePath(*picture, platform::renderScale()));
    return int(changed.size());
}

}  // namespace demosystem

// The picture reload; see pictureReload.h. Which pictures changed is the system's to say
// (pictureWatch*.cpp); what is loaded again, and in which order, is the same everywhere.

#include "demosystem/transport/pictureReload.h"

#include "demosystem/core/production.h"
#include "demosystem/core/productionPictures.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"

namespace demosystem {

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

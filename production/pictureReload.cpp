// The picture reload; see pictureReload.h. Which pictures changed is the system's to say
// (pictureWatch*.cpp); what is loaded again, and in which order, is the same everywhere.

#include "production/pictureReload.h"

#include <cstdio>

#include "core/demoSystem.h"
#include "image/imageLoader.h"
#include "production/startUp.h"

int PictureWatcher::reloadChanged()
{
    std::set<const PictureFile*> changed = changedPictures();
    // A picture whose texture a later one of the table loads again never shows (the last two
    // titles share the default texture): those later ones are loaded again after it, so the
    // texture ends as the start-up leaves it.
    for (const PictureFile* picture : std::set<const PictureFile*>(changed))
        for (const PictureFile& later : pictureFiles)
            if (&later > picture && *later.texture == *picture->texture) changed.insert(&later);

    for (const PictureFile* picture : changed)  // in the order of the table
        if (!imageLoader->reloadTexture(*picture->texture, picture->path, picture->slot))
            std::printf("(dev) %s could not be loaded again; the picture stays as it was\n", picture->path);
    return int(changed.size());
}

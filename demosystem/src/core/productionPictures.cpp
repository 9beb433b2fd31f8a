// The choice of a picture's file and upload by the render scale, and its load and reload through
// the image loader; see productionPictures.h.

#include "demosystem/core/productionPictures.h"

#include <filesystem>
#include <system_error>

#include "demosystem/core/demoSystem.h"
#include "core/latePictureRegistry.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"

namespace demosystem {

namespace {

// Picks which of a picture's two files to use and passes it to the shared image loader. The larger
// file is chosen only when the render scale is above 1 and that file is on disk; otherwise the
// ordinary path is returned without a look at the disk. Loading and reloading each read the scale
// once, so the path and the upload options agree, and both need `imageLoader` to be set
// beforehand.
bool largerWanted(const PictureFile& picture, double renderScale) { return renderScale > 1 && picture.largerPath; }

bool fileThere(const char* path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

const char* picturePath(const PictureFile& picture, double renderScale)
{
    return largerWanted(picture, renderScale) && fileThere(picture.largerPath) ? picture.largerPath : picture.path;
}

const char* chosenPicturePath(const PictureFile& picture, double renderScale)
{
    const char* path = picturePath(picture, renderScale);
    // The path is one of the record's own two pointers, so comparing pointers is enough to tell
    // that the larger file was wanted but not found.
    if (largerWanted(picture, renderScale) && path != picture.largerPath)
        logLine("imlo", "no %s for scale %g, using %s", picture.largerPath, renderScale, path);
    return path;
}

std::array<const char*, 2> candidatePaths(const PictureFile& picture, double renderScale)
{
    // Does not look at the disk: the second entry is null when no larger file could be chosen at
    // this scale.
    return {picture.path, largerWanted(picture, renderScale) ? picture.largerPath : nullptr};
}

UploadOptions pictureUploadOptions(double renderScale)
{
    const bool loaderWantsThem = imageLoader && imageLoader->mipmaps;
    return {loaderWantsThem || renderScale > 1};
}

void loadPicture(const PictureFile& picture)
{
    const double scale = platform::renderScale();
    const char* path = chosenPicturePath(picture, scale);
    if (imageLoader->readForTexture(*picture.texture, path, picture.slot))
        imageLoader->uploadRead(*picture.texture, pictureUploadOptions(scale));
}

bool reloadPicture(const PictureFile& picture)
{
    const double scale = platform::renderScale();
    const bool loaded = imageLoader->reloadTexture(*picture.texture, chosenPicturePath(picture, scale), picture.slot,
                                                   pictureUploadOptions(scale));
    if (loaded) latePictureRegistry::textureReloaded(*picture.texture);
    return loaded;
}

}  // namespace demosystem

// The choice of a picture's file by the render scale; see productionPictures.h.

#include "demosystem/core/productionPictures.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/platform/window.h"

namespace {

bool largerWanted(const PictureFile& picture, double renderScale) { return renderScale > 1 && picture.largerPath; }

bool fileThere(const char* path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Runs `load` on the file chosen for the current render scale, saying so when the larger one is
// missing, with the loader sampling through mipmaps above scale 1.
template <typename Load>
bool loadChosen(const PictureFile& picture, Load load)
{
    const double scale = platform::renderScale();
    const char* path = picturePath(picture, scale);
    if (largerWanted(picture, scale) && path != picture.largerPath)
        std::printf("(imlo) no %s for scale %g, using %s\n", picture.largerPath, scale, path);
    const bool mipmaps = imageLoader->mipmaps;
    imageLoader->mipmaps = mipmaps || scale > 1;
    const bool loaded = load(path);
    imageLoader->mipmaps = mipmaps;
    return loaded;
}

}  // namespace

const char* picturePath(const PictureFile& picture, double renderScale)
{
    return largerWanted(picture, renderScale) && fileThere(picture.largerPath) ? picture.largerPath : picture.path;
}

std::array<const char*, 2> candidatePaths(const PictureFile& picture, double renderScale)
{
    return {picture.path, largerWanted(picture, renderScale) ? picture.largerPath : nullptr};
}

void loadPicture(const PictureFile& picture)
{
    loadChosen(picture, [&picture](const char* path) {
        imageLoader->loadTexture(*picture.texture, path, picture.slot);
        return true;
    });
}

bool reloadPicture(const PictureFile& picture)
{
    return loadChosen(picture, [&picture](const char* path) {
        return imageLoader->reloadTexture(*picture.texture, path, picture.slot);
    });
}

// The picture table and the late pictures. Every picture has its larger self in data/hires/,
// made for the frames of render scales above 1.

#include "productions/kelvador/pictures.h"

#include <algorithm>
#include <vector>

#include "demosystem/core/productionPictures.h"
#include "demosystem/platform/window.h"

using namespace demosystem;

// Slots 8 and 9 hold no name of their own: both pictures land in the default texture object, the
// later one replacing the earlier, and that is what the ninth title shows.
// clang-format off
const PictureFile pictureFiles[pictureFileCount] = {
    {"data/kelvador.png",          &titleTextures[0], 0, "data/hires/kelvador.png"},
    {"data/credits.png",           &titleTextures[1], 1, "data/hires/credits.png"},
    {"data/text/get_ready.png",    &titleTextures[2], 2, "data/hires/text/get_ready.png"},
    {"data/text/for_a.png",        &titleTextures[3], 3, "data/hires/text/for_a.png"},
    {"data/text/world.png",        &titleTextures[4], 4, "data/hires/text/world.png"},
    {"data/text/premiere.png",     &titleTextures[5], 5, "data/hires/text/premiere.png"},
    {"data/text/behold.png",       &titleTextures[6], 6, "data/hires/text/behold.png"},
    {"data/text/first_2d.png",     &titleTextures[7], 7, "data/hires/text/first_2d.png"},
    {"data/text/take_that.png",    &titleTextures[8], 8, "data/hires/text/take_that.png"},
    {"data/text/flyby_ever.png",   &titleTextures[9], 9, "data/hires/text/flyby_ever.png"},
    {"data/illum.png",             &illumTexture,     0, "data/hires/illum.png"},
    {"data/flyby.jpg",             &flybyTexture,     0, "data/hires/flyby.jpg"},
};
// clang-format on

LatePictures latePictures;

void loadPictures()
{
    if (platform::renderScale() <= 1) {
        for (const PictureFile& picture : pictureFiles)
            loadPicture(picture);
        return;
    }
    loadPicture(pictureFiles[0]);
    loadPicture(pictureFiles[illumPicture]);
    // In the order the frames ask for them: the titles after the first, then the flyby. So late
    // picture k is title slot k + 1, and the flyby is the last.
    std::vector<const PictureFile*> late;
    for (std::size_t slot = 1; slot < titleSlotCount; ++slot)
        late.push_back(&pictureFiles[slot]);
    late.push_back(&pictureFiles[flybyPicture]);
    latePictures.start(late);
}

void needTitlePicture(int titleIndex)
{
    // Title slot k needs the first k late pictures. From the first slot without a texture name of
    // its own on, a title shows the default texture, which ends holding the last slot's picture.
    const int slot = std::clamp(titleIndex, 0, int(titleSlotCount) - 1);
    latePictures.upload(std::size_t(slot < int(titleTextureCount) ? slot : int(titleSlotCount) - 1));
}

void needFlybyPicture() { latePictures.upload(titleSlotCount); }  // every late one: the flyby is the last

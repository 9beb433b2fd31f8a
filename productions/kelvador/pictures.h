#pragma once
// KELVADOR's pictures: the table the start-up loads them from, and, above render scale 1, the
// late ones that are decoded while the first titles play.

#include <cstddef>

#include "demosystem/core/latePictures.h"
#include "demosystem/core/production.h"
#include "productions/kelvador/textures.h"

// The table's rows, in the order the start-up loads them: the title slots, then these two.
constexpr std::size_t illumPicture = titleSlotCount;  // the glow of the quad grid, which the first frame shows
constexpr std::size_t flybyPicture = illumPicture + 1;
constexpr unsigned pictureFileCount = flybyPicture + 1;
extern const demosystem::PictureFile pictureFiles[pictureFileCount];

// Loads the pictures into their textures, which must have their names. Above render scale 1,
// where they are the larger ones, only those the first frame shows (the first title and the
// illumination); the rest go to `latePictures`.
void loadPictures();

// The scene that draws a late picture calls for it first, and waits for it if it is not decoded
// yet: the frames are those of a start-up that loads every picture itself.
extern demosystem::LatePictures latePictures;
void needTitlePicture(int titleIndex);
void needFlybyPicture();

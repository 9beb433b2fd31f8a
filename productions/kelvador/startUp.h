#pragma once
// What the start-up leaves for others to see: the soundtrack stream, the sound error texts, and
// the table of the production's pictures.

#include <cstddef>

#include "demosystem/core/production.h"
#include "demosystem/core/latePictures.h"
#include "demosystem/core/productionPictures.h"
#include "demosystem/platform/sound.h"

constexpr char soundtrackPath[] = "data/soundtrack.mp3";

// Whether the start-up plays the soundtrack; when cleared, the sound layer is never started, so
// a machine without sound shows no boxes about it.
extern bool soundtrackWanted;

// The soundtrack; null when it could not be opened. Never closed.
extern demosystem::platform::SoundStream* soundStream;

// The text for a sound error number; "Unknown error" for any number it does not know.
const char* soundErrorText(int error);

// In the order the start-up loads them: the ten title slots, the illumination, the flyby.
constexpr unsigned pictureFileCount = 12;
extern const demosystem::PictureFile pictureFiles[pictureFileCount];

// Above render scale 1, where the pictures are the larger ones, those the first frame does not
// show (the titles after the first, the flyby) are decoded while the first titles play. The scene
// that draws one calls for it first, and waits for it if it is not decoded yet.
extern demosystem::LatePictures latePictures;
void needTitlePicture(int titleIndex);
void needFlybyPicture();

#pragma once
// What the start-up leaves for others to see: the soundtrack stream, the sound error texts, and
// the table of the production's pictures.

#include "demosystem/core/production.h"
#include "demosystem/platform/sound.h"

constexpr char soundtrackPath[] = "data/soundtrack.mp3";

// Whether the start-up plays the soundtrack; when cleared, the sound layer is never started, so
// a machine without sound shows no boxes about it.
extern bool soundtrackWanted;

// The soundtrack; null when it could not be opened. Never closed.
extern platform::SoundStream* soundStream;

// The text for a sound error number; "Unknown error" for any number it does not know.
const char* soundErrorText(int error);

// In the order the start-up loads them: the ten title slots, the illumination, the flyby.
constexpr unsigned pictureFileCount = 12;
extern const PictureFile pictureFiles[pictureFileCount];

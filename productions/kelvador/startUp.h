#pragma once
// What the start-up leaves for others to see: the soundtrack stream, the sound error texts, and
// the table of the production's pictures.

#include <GL/gl.h>

#include "demosystem/platform/sound.h"

// Whether the start-up plays the soundtrack; when cleared, the sound layer is never started, so
// a machine without sound shows no boxes about it.
extern bool soundtrackWanted;

// The soundtrack; null when it could not be opened. Never closed.
extern platform::SoundStream* soundStream;

// The text for a sound error number; "Unknown error" for any number it does not know.
const char* soundErrorText(int error);

// A picture of the production: its file, the texture it loads into (whose name the start-up
// generates first) and the slot its load reports progress for.
struct PictureFile {
    const char* path;
    const GLuint* texture;
    int slot;
};
// In the order the start-up loads them: the ten title slots, the illumination, the flyby.
constexpr unsigned pictureFileCount = 12;
extern const PictureFile pictureFiles[pictureFileCount];

#pragma once
// What the start-up leaves for others to see: the soundtrack stream and the sound error texts.

#include "platform/sound.h"

// Whether the start-up plays the soundtrack; when cleared, the sound layer is never started, so
// a machine without sound shows no boxes about it.
extern bool soundtrackWanted;

// The soundtrack; null when it could not be opened. Never closed.
extern platform::SoundStream* soundStream;

// The text for a sound error number; "Unknown error" for any number it does not know.
const char* soundErrorText(int error);

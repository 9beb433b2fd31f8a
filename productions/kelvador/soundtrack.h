#pragma once
// The soundtrack: its file, whether it plays at all, its stream, and the texts of the sound
// errors that its boxes show.

#include "demosystem/platform/sound.h"

constexpr char soundtrackPath[] = "data/soundtrack.mp3";

// Whether the start-up plays the soundtrack; when cleared, the sound layer is never started, so
// a machine without sound shows no boxes about it.
extern bool soundtrackWanted;

// The soundtrack; null when it could not be opened. Never closed.
extern demosystem::platform::SoundStream* soundStream;

// The text for a sound error number; "Unknown error" for any number it does not know.
const char* soundErrorText(int error);

// Starts the sound output and plays the soundtrack once, when it is wanted. Sound is optional:
// each call that fails shows its box, and the demo goes on silently.
void startSoundtrack();

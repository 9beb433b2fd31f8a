// sound-player FILE SECONDS: plays FILE through the demo system's sound layer for SECONDS, as a
// production's soundtrack plays (opened by its name, streamed from disk). Says why and ends with
// the layer's error number when the output cannot start or the file cannot be opened.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "demosystem/platform/sound.h"

namespace platform = demosystem::platform;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound-player FILE SECONDS\n");
        return 100;
    }
    if (!platform::initSound(44100, 8, platform::soundKeepPlayingUnfocused)) {
        std::fprintf(stderr, "no sound output\n");
        return int(platform::lastSoundError());
    }
    platform::SoundStream* stream = platform::openSoundStream(
        argv[1], platform::soundLoopOff | platform::sound16Bits | platform::soundStereo, 0);
    if (!stream) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return int(platform::lastSoundError());
    }
    platform::playSoundStream(platform::soundAnyChannel, stream);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    platform::closeSound();
    return 0;
}

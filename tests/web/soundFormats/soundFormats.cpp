// The web build's SDL_mixer, as the pages link it, playing one file at a time for the test of the
// sound formats (../soundFormats.mjs): soundPlay(PATH) opens PATH as a soundtrack is opened
// (Mix_LoadMUS, the decoder picked by the file's contents) and plays it; soundLoud() and
// soundSamples() count the samples of the mixed output since then, the loud ones (above 256 of
// 32767) and all, as the browser's audio pulls them.

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

Mix_Music* music = nullptr;
int loud = 0;
int samples = 0;

void countOutput(void*, Uint8* stream, int length)
{
    const Sint16* sample = reinterpret_cast<const Sint16*>(stream);
    for (int i = 0; i < length / 2; i++)
        loud += std::abs(sample[i]) > 256;
    samples += length / 2;
}

} // namespace

extern "C" {

// 0 once playing; otherwise 1, with SDL_mixer's reason on the console.
EMSCRIPTEN_KEEPALIVE int soundPlay(const char* path)
{
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    loud = samples = 0;
    music = Mix_LoadMUS(path);
    if (!music || Mix_PlayMusic(music, 0) != 0) {
        std::printf("%s: %s\n", path, Mix_GetError());
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE int soundLoud() { return loud; }
EMSCRIPTEN_KEEPALIVE int soundSamples() { return samples; }
}

int main()
{
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::printf("no sound output: %s\n", SDL_GetError());
        return 1;
    }
    Mix_SetPostMix(countOutput, nullptr);
    return 0;
}

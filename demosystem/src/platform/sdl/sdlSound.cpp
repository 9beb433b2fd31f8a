// The sound layer on SDL_mixer, which decodes the MP3 and streams it from disk on its own audio
// thread: once started, the music plays to its end with no further call.
//
// SDL_mixer says only that something failed; the error numbers come from what we can see
// ourselves: whether the output is open, whether the file exists, and whether it looks like MP3.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "demosystem/platform/sound.h"

namespace demosystem::platform {

struct SoundStream {
    Mix_Music* music;
    unsigned mode;
    unsigned outputGeneration;  // the music belongs to the output that was open when it was loaded
};

namespace {

struct SoundBackend {
    bool started = false;
    unsigned outputGeneration = 0;
    int channels = 0;
    SoundError lastError = SoundError::Ok;
    // Streams are never closed by their users; the backend keeps them, so that closing the
    // output can release their music and leave the handles safely unusable.
    std::vector<std::unique_ptr<SoundStream>> streams;
};

SoundBackend& sound()
{
    static SoundBackend backend;
    return backend;
}

template <typename Result>
Result fail(SoundError error, Result result)
{
    sound().lastError = error;
    return result;
}

SoundStream* noStream(SoundError error) { return fail(error, static_cast<SoundStream*>(nullptr)); }

enum class FileKind { Missing, Empty, LooksLikeMp3, Other };

// An MP3 starts with an ID3 tag or with a frame header's 11 sync bits.
FileKind fileKind(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return FileKind::Missing;
    unsigned char head[3] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got == 0) return FileKind::Empty;
    if (got == 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') return FileKind::LooksLikeMp3;
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return FileKind::LooksLikeMp3;
    return FileKind::Other;
}

}  // namespace

// The only flag, keep playing without the focus, is what SDL_mixer does anyway.
bool initSound(int mixRateHz, int channels, unsigned /*flags*/)
{
    auto& state = sound();
    if (state.started) return fail(SoundError::AlreadyStarted, false);
    if (mixRateHz <= 0 || channels <= 0) return fail(SoundError::InvalidParameter, false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SoundError::NoOutput, false);
    // Loads the MP3 decoder now rather than at the first file; a missing one shows at the open.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(mixRateHz, AUDIO_S16SYS, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(SoundError::NoOutput, false);
    }
    state.channels = Mix_AllocateChannels(channels);
    state.started = true;
    ++state.outputGeneration;
    state.lastError = SoundError::Ok;
    return true;
}

// `length` matters only for sounds in memory; files are streamed from disk.
SoundStream* openSoundStream(const char* path, unsigned mode, int /*length*/)
{
    auto& state = sound();
    if (!state.started) return noStream(SoundError::NotStarted);
    if (!path) return noStream(SoundError::InvalidParameter);

    const FileKind kind = fileKind(path);
    if (kind == FileKind::Missing) return noStream(SoundError::FileNotFound);
    if (kind == FileKind::Empty) return noStream(SoundError::UnknownFormat);

    Mix_Music* music = Mix_LoadMUS(path);
    if (!music) {
        if (kind != FileKind::LooksLikeMp3) return noStream(SoundError::UnknownFormat);
        const bool decoderThere = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
        return noStream(decoderThere ? SoundError::LoadFailed : SoundError::CodecMissing);
    }
    state.lastError = SoundError::Ok;
    state.streams.push_back(std::make_unique<SoundStream>(SoundStream{music, mode, state.outputGeneration}));
    return state.streams.back().get();
}

int playSoundStream(int channel, SoundStream* stream)
{
    auto& state = sound();
    if (!state.started) return fail(SoundError::NotStarted, -1);
    if (!stream || stream->outputGeneration != state.outputGeneration) return fail(SoundError::InvalidParameter, -1);
    if (channel < soundAnyChannel || channel >= state.channels) return fail(SoundError::InvalidParameter, -1);
    // Music has a voice of its own beside the channels; it is the one stream that plays.
    const int loops = (stream->mode & soundLoopNormal) ? -1 : 0;
    if (Mix_PlayMusic(stream->music, loops) != 0) return fail(SoundError::PlayFailed, -1);
    state.lastError = SoundError::Ok;
    return channel == soundAnyChannel ? 0 : channel;
}

bool setSoundStreamPosition(SoundStream* stream, double seconds)
{
    auto& state = sound();
    if (!state.started) return fail(SoundError::NotStarted, false);
    if (!stream || stream->outputGeneration != state.outputGeneration) return fail(SoundError::InvalidParameter, false);
    // Paused music still counts as playing; music that played to its end has to start again.
    if (!Mix_PlayingMusic() && Mix_PlayMusic(stream->music, (stream->mode & soundLoopNormal) ? -1 : 0) != 0)
        return fail(SoundError::PlayFailed, false);
    if (Mix_SetMusicPosition(seconds) != 0) return fail(SoundError::PlayFailed, false);
    state.lastError = SoundError::Ok;
    return true;
}

double soundStreamPosition(SoundStream* stream)
{
    const auto& state = sound();
    if (!state.started || !stream || stream->outputGeneration != state.outputGeneration) return -1;
    return Mix_GetMusicPosition(stream->music);
}

void pauseSoundStream(SoundStream* stream, bool paused)
{
    auto& state = sound();
    if (!state.started || !stream || stream->outputGeneration != state.outputGeneration) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

SoundError lastSoundError() { return sound().lastError; }

void closeSound()
{
    auto& state = sound();
    if (!state.started) return;
    Mix_HaltMusic();
    for (auto& stream : state.streams) {
        Mix_FreeMusic(stream->music);
        stream->music = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.started = false;
    state.lastError = SoundError::Ok;
}

}  // namespace demosystem::platform

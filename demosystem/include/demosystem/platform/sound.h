#pragma once
// The sound layer: start the output, open a music stream from a file and play it, and say why
// the last call failed. The calls keep the meanings of the classic streaming-sound interface the
// production was written against (its flag and mode bits, its error numbers), so the production
// passes its numbers as they stand. Optional: a failure never stops the demo.

namespace demosystem::platform {

struct SoundStream;  // an open file that plays from its beginning, streamed from disk

// The error numbers that `lastSoundError` returns.
enum class SoundError : int {
    Ok = 0,
    AlreadyStarted = 1,
    NotStarted = 2,
    NoOutput = 3,
    OutputBusy = 4,
    PlayFailed = 5,
    FormatUnsupported = 6,
    CooperativeLevel = 7,
    BufferFailed = 8,
    FileNotFound = 9,
    UnknownFormat = 10,
    LoadFailed = 11,
    OutOfMemory = 12,
    VersionUnsupported = 13,
    InvalidParameter = 14,
    NoEffects = 15,
    NoChannel = 16,
    NoRecording = 17,
    CodecMissing = 18,
};

// Flag bits of `initSound`.
constexpr unsigned soundKeepPlayingUnfocused = 0x02;  // the mixer keeps playing anyway

// Mode bits of `openSoundStream`.
constexpr unsigned soundLoopOff = 0x01;
constexpr unsigned soundLoopNormal = 0x02;
constexpr unsigned sound16Bits = 0x10;
constexpr unsigned soundStereo = 0x40;

// Play on any free channel.
constexpr int soundAnyChannel = -1;

// Opens the output at `mixRateHz` with `channels` software channels. False when there is no
// output device (`SoundError::NoOutput`) or the output is already open (`SoundError::AlreadyStarted`).
bool initSound(int mixRateHz, int channels, unsigned flags);

// Opens `path` for streaming; `length` is ignored for files. Null when the output was not
// started, the file is missing, is no sound file, or cannot be decoded.
SoundStream* openSoundStream(const char* path, unsigned mode, int length);

// Starts the stream from its beginning, once or looping as its mode says; it then plays to its
// end with no further call. The result is the channel, or −1 on failure; a null stream only
// sets `SoundError::InvalidParameter`.
int playSoundStream(int channel, SoundStream* stream);

// Plays the stream from `seconds` after its beginning, started again if it had ended; false
// when it cannot (no output, a stream of a closed output, a format that cannot seek). For the
// developer mode's transport; the demo's music only ever plays through.
bool setSoundStreamPosition(SoundStream* stream, double seconds);
// Where the stream is, in seconds from its beginning; below 0 when that cannot be told.
double soundStreamPosition(SoundStream* stream);
// Pauses the stream where it is, or resumes it from there.
void pauseSoundStream(SoundStream* stream, bool paused);

// The error of the last call that failed, `SoundError::Ok` once a later call succeeds.
SoundError lastSoundError();

// Stops everything and closes the output, so that a test can start it again. Streams opened
// before stay valid handles but no longer play. The demo never calls it: its sound lasts the
// whole run.
void closeSound();

}  // namespace demosystem::platform

// The soundtrack, started as the classic streaming-sound interface starts one: the output at
// 44.1 kHz with 32 channels, the file opened as a 16-bit stereo stream played once.

#include "productions/kelvador/soundtrack.h"

#include "demosystem/platform/messageBox.h"

using namespace demosystem;

// Opens the music file as a stream and plays it, turning a failed start or open into a message box
// instead of stopping the program. `startSoundtrack` initialises, opens and plays in that order,
// and a failure does not skip the steps after it. It reads `soundtrackWanted` once on entry, so
// clearing the flag later does not stop the music.
platform::SoundStream* soundStream = nullptr;
bool soundtrackWanted = true;

namespace {

// Indexed directly by error number, so the order is the mapping: error 9 gives "File not found".
const char* const soundErrorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};

constexpr int mixRateHz = 44100;
constexpr int soundChannels = 32;
constexpr unsigned soundtrackMode = platform::soundLoopOff | platform::sound16Bits | platform::soundStereo;
static_assert(soundtrackMode == 81, "play once, 16-bit stereo");

void showSoundError()
{
    // Reads the last error at this moment, so call it straight after the failing call.
    platform::showMessageBox("FLONKADONK", soundErrorText(static_cast<int>(platform::lastSoundError())),
                             platform::MessageIcon::None);
}

}  // namespace

const char* soundErrorText(int error)
{
    // The cast turns a negative number into a huge one, so one comparison rejects both ends: -1
    // and 19 are both out of range.
    const auto index = static_cast<unsigned>(error);
    return index < sizeof soundErrorTexts / sizeof soundErrorTexts[0] ? soundErrorTexts[index] : "Unknown error";
}

void startSoundtrack()
{
    if (soundtrackWanted) {
        if (!platform::initSound(mixRateHz, soundChannels, platform::soundKeepPlayingUnfocused)) showSoundError();
        // Tried even when the output failed to start, so one run can show two boxes.
        soundStream = platform::openSoundStream(soundtrackPath, soundtrackMode, 0);
        if (!soundStream) showSoundError();
        // Made even without a stream: the sound layer takes a null one and does nothing.
        platform::playSoundStream(platform::soundAnyChannel, soundStream);
    }
}

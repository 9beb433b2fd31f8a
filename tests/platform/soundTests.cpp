// The sound layer through the real SDL_mixer, with the dummy audio driver or one that does not
// exist: what each call gives and which error number it leaves when the sound cannot play.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demosystem/platform/sound.h"
#include "tests/support/tempFolder.h"

using namespace demosystem;

namespace {

// Each test picks the audio driver SDL starts next, and the sound is stopped after it.
class SoundLayer : public ::testing::Test {
protected:
    static void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~SoundLayer() override { platform::closeSound(); }
};

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(SoundLayer, CallsBeforeInitSayItWasNotCalled)
{
    EXPECT_EQ(platform::openSoundStream("data/soundtrack.mp3", 81, 0), nullptr);
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::NotStarted);
    EXPECT_EQ(platform::playSoundStream(-1, nullptr), -1);
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::NotStarted);
}

TEST_F(SoundLayer, NoAudioDeviceFailsTheInit)
{
    useDriver("nosuchdriver");
    EXPECT_FALSE(platform::initSound(44100, 32, 2));
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::NoOutput);
}

TEST_F(SoundLayer, OpenSaysWhyAFileCannotPlay)
{
    useDriver("dummy");
    ASSERT_TRUE(platform::initSound(44100, 32, 2));
    EXPECT_FALSE(platform::initSound(44100, 32, 2));
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::AlreadyStarted);

    TempWorkingFolder folder;
    std::vector<unsigned char> damagedMp3 = bytesOf("ID3");
    damagedMp3.resize(4096, 0x00);
    std::vector<unsigned char> damagedFrames(4096, 0x37);
    damagedFrames[0] = 0xFF;
    damagedFrames[1] = 0xFB;
    folder.write("empty.mp3", "");
    folder.write("text.mp3", bytesOf("just some words, not music at all\n"));
    folder.write("damaged.mp3", damagedMp3);
    folder.write("frames.mp3", damagedFrames);

    struct Case {
        const char* path;
        platform::SoundError error;
    };
    for (const Case& c :
         {Case{"missing.mp3", platform::SoundError::FileNotFound},
          Case{"empty.mp3", platform::SoundError::UnknownFormat}, Case{"text.mp3", platform::SoundError::UnknownFormat},
          Case{"damaged.mp3", platform::SoundError::LoadFailed},
          Case{"frames.mp3", platform::SoundError::LoadFailed}}) {
        EXPECT_EQ(platform::openSoundStream(c.path, 81, 0), nullptr) << c.path;
        EXPECT_EQ(platform::lastSoundError(), c.error) << c.path;
    }
}

TEST_F(SoundLayer, TheSoundtrackOpensAndPlays)
{
    useDriver("dummy");
    ASSERT_TRUE(platform::initSound(44100, 32, 2));
    platform::SoundStream* stream = platform::openSoundStream("data/soundtrack.mp3", 81, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::Ok);
    EXPECT_GE(platform::playSoundStream(-1, stream), 0);
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::Ok);

    EXPECT_EQ(platform::playSoundStream(-1, nullptr), -1);
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::InvalidParameter);

    // A stream of an output that was closed is refused, not played from released memory.
    platform::closeSound();
    ASSERT_TRUE(platform::initSound(44100, 32, 2));
    EXPECT_EQ(platform::playSoundStream(-1, stream), -1);
    EXPECT_EQ(platform::lastSoundError(), platform::SoundError::InvalidParameter);
}

}  // namespace

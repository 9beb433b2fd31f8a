// The sound layer through the real SDL_mixer (dummy or missing audio drivers), its error texts,
// and the message boxes the start-up shows when the sound cannot play.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/messageBox.h"
#include "platform/seam.h"
#include "platform/sound.h"
#include "production/production.h"
#include "production/productionState.h"
#include "production/scenes.h"
#include "production/startUp.h"
#include "tests/production/productionFixture.h"

namespace {

// Picks the audio driver SDL starts next, and stops the sound afterwards.
class SoundLayer : public ::testing::Test {
protected:
    void useDriver(const char* name) { driver.emplace(name); }
    ~SoundLayer() override { platform::closeSound(); }
    std::optional<ScopedAudioDriver> driver;
};

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST_F(SoundLayer, CallsBeforeInitSayItWasNotCalled)
{
    EXPECT_EQ(platform::openSoundStream("data/soundtrack.mp3", 81, 0), nullptr);
    EXPECT_EQ(platform::lastSoundError(), platform::soundNotStarted);
    EXPECT_EQ(platform::playSoundStream(-1, nullptr), -1);
    EXPECT_EQ(platform::lastSoundError(), platform::soundNotStarted);
}

TEST_F(SoundLayer, NoAudioDeviceFailsTheInit)
{
    useDriver("nosuchdriver");
    EXPECT_FALSE(platform::initSound(44100, 32, 2));
    EXPECT_EQ(platform::lastSoundError(), platform::soundNoOutput);
}

TEST_F(SoundLayer, OpenSaysWhyAFileCannotPlay)
{
    useDriver("dummy");
    ASSERT_TRUE(platform::initSound(44100, 32, 2));
    EXPECT_FALSE(platform::initSound(44100, 32, 2));
    EXPECT_EQ(platform::lastSoundError(), platform::soundAlreadyStarted);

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
        int error;
    };
    for (const Case& c :
         {Case{"missing.mp3", platform::soundFileNotFound}, Case{"empty.mp3", platform::soundUnknownFormat},
          Case{"text.mp3", platform::soundUnknownFormat}, Case{"damaged.mp3", platform::soundLoadFailed},
          Case{"frames.mp3", platform::soundLoadFailed}}) {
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
    EXPECT_EQ(platform::lastSoundError(), platform::soundOk);
    EXPECT_GE(platform::playSoundStream(-1, stream), 0);
    EXPECT_EQ(platform::lastSoundError(), platform::soundOk);

    EXPECT_EQ(platform::playSoundStream(-1, nullptr), -1);
    EXPECT_EQ(platform::lastSoundError(), platform::soundInvalidParameter);

    // A stream of an output that was closed is refused, not played from released memory.
    platform::closeSound();
    ASSERT_TRUE(platform::initSound(44100, 32, 2));
    EXPECT_EQ(platform::playSoundStream(-1, stream), -1);
    EXPECT_EQ(platform::lastSoundError(), platform::soundInvalidParameter);
}

TEST(SoundErrorText, LooksUpEveryCodeAsUnsigned)
{
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : {
             Case{0, "No errors"},
             Case{1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
             Case{3, "Error initializing output device."},
             Case{9, "File not found"},
             Case{12, "Not enough memory "},
             Case{14, "An invalid parameter was passed to this function"},
             Case{18, "Required Mediaplayer codec is not installed"},
             Case{19, "Unknown error"},
             Case{-1, "Unknown error"},
             Case{-2147483647 - 1, "Unknown error"},
         })
        EXPECT_STREQ(soundErrorText(c.code), c.text) << c.code;
}

using StartUpSound = ProductionTest;

TEST_F(StartUpSound, EachFailingSoundCallShowsItsBoxAndTheStartUpGoesOn)
{
    ASSERT_TRUE(ready());
    struct Case {
        const char* driver;
        const char* soundtrack;  // null: no file
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"nosuchdriver",
         nullptr,
         {"Error initializing output device.", "This command failed because FSOUND_Init was not called"}},
        {"dummy", nullptr, {"File not found"}},
        {"dummy", "not music\n", {"Unknown file format"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + (c.soundtrack ? " with a text file" : " without a file"));
        production = {};
        const ScopedAudioDriver driver(c.driver);
        TempWorkingFolder folder;
        if (c.soundtrack) folder.write("data/soundtrack.mp3", bytesOf(c.soundtrack));
        std::vector<std::string> boxes;
        platform::seam::recordMessageBoxes([&](const char* caption, const char* text, platform::MessageIcon icon) {
            EXPECT_STREQ(caption, "FLONKADONK");
            EXPECT_EQ(icon, platform::MessageIcon::None);
            boxes.emplace_back(text);
        });
        testing::internal::CaptureStdout();
        productionStartUp(nullptr);
        testing::internal::GetCapturedStdout();
        platform::closeSound();

        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(soundStream, nullptr);
        EXPECT_EQ(production.sceneMask, quadGridBit | titleZoomBit) << "the start-up went on to its end";
    }
}

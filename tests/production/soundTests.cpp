// The production's sound: the error texts, and the message boxes the start-up shows when the
// sound cannot play (the sound layer itself is tested in tests/platform).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demosystem/log/log.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/platform/sound.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/soundtrack.h"
#include "tests/production/productionFixture.h"

using namespace demosystem;

namespace {

// Checks which text a sound error code gives and what the start-up does when the sound fails. The
// table test looks codes up directly. The start-up test runs the whole start-up once per failure,
// with an audio driver and a soundtrack file chosen to provoke it, and collects the message boxes
// through a handler. It then expects those texts in order, no stream, and the scene mask of a
// completed start-up.
std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(SoundErrorText, LooksUpEveryCodeAsUnsigned)
{
    struct Case {
        int code;
        const char* text;
    };
    // As unsigned values -1 is 4294967295 and the smallest int is 2147483648, so both lie far
    // above 18 and expect the same text as 19.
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
        // Without this reset the scene mask left by the case before would satisfy the last check
        // even if this start-up stopped early.
        production = {};
        const ScopedAudioDriver driver(c.driver);
        TempWorkingFolder folder;
        if (c.soundtrack) folder.write("data/soundtrack.mp3", bytesOf(c.soundtrack));
        std::vector<std::string> boxes;
        // The handler writes into this pass's vector, so each pass installs its own before the
        // start-up runs.
        platform::onMessageBox([&](const char* caption, const char* text, platform::MessageIcon icon) {
            EXPECT_STREQ(caption, "FLONKADONK");
            EXPECT_EQ(icon, platform::MessageIcon::None);
            boxes.emplace_back(text);
        });
        {
            const LogRecorder quiet;
            productionStartUp(nullptr);
        }
        // Closed while the case's driver is still chosen; the driver before it comes back only
        // when the pass ends.
        platform::closeSound();

        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(soundStream, nullptr);
        EXPECT_EQ(production.sceneMask, quadGridBit | titleZoomBit) << "the start-up went on to its end";
    }
}

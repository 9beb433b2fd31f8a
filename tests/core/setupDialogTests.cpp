// The setup dialog on the real GTK dialog host (under a virtual X server): its initial checks,
// what each way of ending it does to the display settings, the About box, and `run` going on
// to open its window after it. A script clicks the real widgets inside the dialog's modal loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/setupDialog.h"
#include "demosystem/core/version.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/messageBox.h"
#include "platform/dialogSeam.h"
#include "platform/seam.h"

using namespace demosystem;

namespace {

using platform::Dialog;

struct RecordedBox {
    std::string caption;
    std::string text;
    platform::MessageIcon icon;
};

// Settings that no start leaves alone by chance: the dialog always presets 640x480.
constexpr DisplaySettings before{800, 600, 32, 16, 1, 0, 50.0f, 0.5f, 1000.0f};

void click(Dialog* dialog, std::initializer_list<int> controls)
{
    for (int control : controls)
        platform::seam::clickDialogControl(dialog, control);
}

// Inside the script: whether the dialog is still open, i.e. nothing has asked it to end.
bool noQuitRequested()
{
    platform::Message message;
    if (!platform::peekMessage(message)) return true;
    platform::postQuitMessage(static_cast<int>(message.code));  // put it back for the modal loop
    return false;
}

// The viewer's actions, which must end the dialog; a dialog left open fails the test instead of
// waiting for a viewer who never comes.
platform::seam::DialogScript viewerWhoEnds(std::function<void(Dialog*)> viewer)
{
    return [viewer](Dialog* dialog) {
        viewer(dialog);
        if (noQuitRequested()) {
            ADD_FAILURE() << "the dialog is still open";
            platform::postQuitMessage(0);
        }
    };
}

class SetupDialog : public testing::Test {
protected:
    void SetUp() override
    {
        keepRunning = 1;
        displaySettings = before;
        platform::onMessageBox([this](const char* caption, const char* text, platform::MessageIcon icon) {
            boxes.push_back({caption, text, icon});
        });
    }
    void TearDown() override
    {
        platform::seam::reset();
        platform::seam::scriptDialog(nullptr);
        keepRunning = 1;
    }

    // Shows the dialog as `run` does, with `viewer` clicking in it, and takes one message
    // afterwards as `run` does; that message is returned.
    static platform::Message showAndTake(std::function<void(Dialog*)> viewer)
    {
        platform::seam::scriptDialog(viewerWhoEnds(std::move(viewer)));
        EXPECT_TRUE(platform::showModalDialog(setupDialogTemplate, setupDialogProc));
        platform::Message taken;
        platform::peekMessage(taken);
        return taken;
    }

    std::vector<RecordedBox> boxes;
};

TEST_F(SetupDialog, OpensWithResolution640SoundAndTheSettingsChecks)
{
    using namespace setupControl;
    struct Case {
        const char* name;
        DisplaySettings settings;
        std::vector<int> checked;  // in the order of `controls` below
    };
    // clang-format off
    const Case cases[] = {
        {"defaults", {640, 480, 32, 16, 1, 0, 50, 0.5f, 1000}, {res640x480, fullscreenBox, soundBox, mode32Box}},
        {"windowed, 16-bit colour, 32-bit depth", {1280, 1024, 16, 32, 0, 0, 50, 0.5f, 1000},
         {res640x480, soundBox, zbuffer32Box}},
        {"sound on, 24-bit depth", {800, 600, 32, 24, 0, 1, 50, 0.5f, 1000}, {res640x480, soundBox, mode32Box}},
    };
    // clang-format on
    const int controls[] = {res640x480,    res800x600, res1024x768, res1280x1024,
                            fullscreenBox, soundBox,   mode32Box,   zbuffer32Box};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        displaySettings = c.settings;
        std::vector<int> seen;
        showAndTake([&](Dialog* dialog) {
            for (int control : controls)
                if (platform::isDialogChecked(dialog, control)) seen.push_back(control);
            click(dialog, {abortButton});
        });
        EXPECT_EQ(seen, c.checked);
    }
}

TEST_F(SetupDialog, EachEndingSetsTheSettingsAndLeavesNoQuitRequest)
{
    using namespace setupControl;
    struct Case {
        const char* name;
        std::function<void(Dialog*)> viewer;
        std::uint32_t width, height, colourBits, depthBits;
        std::int32_t fullscreen, sound, keepRunning;
    };
    // clang-format off
    const Case cases[] = {
        {"start as it opens", [](Dialog* d) { click(d, {startButton}); }, 640, 480, 32, 16, 1, 1, 1},
        {"800x600", [](Dialog* d) { click(d, {res800x600, startButton}); }, 800, 600, 32, 16, 1, 1, 1},
        {"1024x768", [](Dialog* d) { click(d, {res1024x768, startButton}); }, 1024, 768, 32, 16, 1, 1, 1},
        {"1280x1024", [](Dialog* d) { click(d, {res1280x1024, startButton}); }, 1280, 1024, 32, 16, 1, 1, 1},
        {"a radio button clicked twice keeps its check",
         [](Dialog* d) { click(d, {res1024x768, res1024x768, startButton}); }, 1024, 768, 32, 16, 1, 1, 1},
        {"none of the resolutions checked keeps the old one",
         [](Dialog* d) {
             platform::setDialogCheck(d, res640x480, false);
             click(d, {startButton});
         },
         800, 600, 32, 16, 1, 1, 1},
        {"32-bit depth", [](Dialog* d) { click(d, {zbuffer32Box, startButton}); }, 640, 480, 32, 32, 1, 1, 1},
        {"everything unchecked", [](Dialog* d) { click(d, {fullscreenBox, soundBox, mode32Box, startButton}); },
         640, 480, 16, 16, 0, 0, 1},
        {"abort", [](Dialog* d) { click(d, {res1280x1024, fullscreenBox, abortButton}); }, 800, 600, 32, 16, 1, 0, 0},
        {"close box",
         [](Dialog* d) {
             click(d, {zbuffer32Box});
             platform::seam::closeDialogWindow(d);
         },
         800, 600, 32, 16, 1, 0, 0},
        {"other commands (the cancel command 2 among them) do nothing",
         [](Dialog* d) {
             for (int id : {2, fullscreenBox, res1024x768, 4242})
                 setupDialogProc(d, platform::DialogMessage::Command, id);
             EXPECT_TRUE(noQuitRequested());
             click(d, {startButton});
         },
         640, 480, 32, 16, 1, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        displaySettings = before;
        keepRunning = 1;
        const platform::Message taken = showAndTake(c.viewer);

        EXPECT_EQ(taken.kind, platform::MessageKind::Quit);
        EXPECT_EQ(taken.code, 0);
        platform::Message another;
        EXPECT_FALSE(platform::peekMessage(another)) << "a second quit request was left";
        EXPECT_EQ(keepRunning, c.keepRunning);
        EXPECT_EQ(displaySettings.width, c.width);
        EXPECT_EQ(displaySettings.height, c.height);
        EXPECT_EQ(displaySettings.colourBits, c.colourBits);
        EXPECT_EQ(displaySettings.depthBits, c.depthBits);
        EXPECT_EQ(displaySettings.fullscreen, c.fullscreen);
        EXPECT_EQ(displaySettings.sound, c.sound);
        EXPECT_EQ(displaySettings.fieldOfView, before.fieldOfView);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetupDialog, AboutShowsItsBoxAndLeavesTheDialogOpenAndTheSettingsAlone)
{
    bool openAfterAbout = false;
    showAndTake([&](Dialog* dialog) {
        click(dialog, {setupControl::aboutButton, setupControl::aboutButton});
        openAfterAbout = noQuitRequested() && keepRunning == 1 && displaySettings.width == before.width &&
                         displaySettings.sound == before.sound;
        click(dialog, {setupControl::abortButton});
    });
    EXPECT_TRUE(openAfterAbout);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "About");
    EXPECT_EQ(boxes[0].text, "Brisane demosystem\n\nv0.1.5\n\n(c) 2026\n\nlogo picture by the Brisane demo crew");
    EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Information);
}

// The About box is the production's: its own text, or one made of what its record gives.
TEST_F(SetupDialog, TheAboutTextIsTheProductions)
{
    struct Case {
        const char* name;
        const char* version;
        const char* description;
        const char* aboutText;
        const char* shown;
    };
    const Case cases[] = {
        {"TURNTABLE", "1.0", "a vase turns.", nullptr,
         "TURNTABLE\n\n1.0\n\na vase turns.\n\nmade with the Brisane demosystem " DEMOSYSTEM_VERSION},
        {"TINY", "", "", nullptr, "TINY\n\nmade with the Brisane demosystem " DEMOSYSTEM_VERSION},
        {"KELVADOR", "1.0.0", "a demo.", demoSystemAboutText, demoSystemAboutText},
    };
    for (const Case& c : cases) {
        Production production;
        production.name = c.name, production.version = c.version, production.description = c.description;
        production.aboutText = c.aboutText;
        setupDialogFor(production);
        boxes.clear();
        showAndTake([&](Dialog* dialog) { click(dialog, {setupControl::aboutButton, setupControl::abortButton}); });
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, c.shown);
    }
}

TEST_F(SetupDialog, AMissingTemplateIsNotShownAndChangesNothing)
{
    bool scriptRan = false;
    platform::seam::scriptDialog([&](Dialog*) { scriptRan = true; });
    const LogRecorder recorder;
    EXPECT_FALSE(platform::showModalDialog(999, setupDialogProc));
    const std::string errors = recorder.text(LogStream::Error);

    EXPECT_NE(errors.find("cannot show dialog 999"), std::string::npos) << errors;
    EXPECT_FALSE(scriptRan);
    EXPECT_EQ(keepRunning, 1);
    EXPECT_EQ(displaySettings.width, before.width);
    platform::Message message;
    EXPECT_FALSE(platform::peekMessage(message));
}

// `run` with the dialog switched on: an abort ends it before any window, a start goes on to the
// main loop with the chosen settings (so the dialog's quit request was taken before it).
std::string titleAtStartUp;
int framesDrawn = 0;
void rememberTitle(char* title) { titleAtStartUp = title; }
void drawOneFrameThenQuit(char*)
{
    ++framesDrawn;
    platform::postQuitMessage(0);
}

TEST_F(SetupDialog, RunGoesOnWithTheChosenSettingsOrEndsAfterAnAbort)
{
    struct Case {
        const char* name;
        std::function<void(Dialog*)> viewer;
        int result;
        const char* title;
        int frames;
    };
    using namespace setupControl;
    // clang-format off
    const Case cases[] = {
        {"abort", [](Dialog* d) { click(d, {abortButton}); }, 1, "", 0},
        {"windowed 800x600", [](Dialog* d) { click(d, {res800x600, fullscreenBox, startButton}); }, 0,
         "(demo) -- [800x600^32^16]", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keepRunning = 1;
        titleAtStartUp.clear();
        framesDrawn = 0;
        DemoSystem system(640, 480, 32, 16, 1, "demo", "");
        system.showSetupDialog = 1;
        system.startUpCallback = rememberTitle;
        system.frameCallback = drawOneFrameThenQuit;
        platform::seam::scriptDialog(viewerWhoEnds(c.viewer));

        EXPECT_EQ(system.run(), c.result);
        EXPECT_EQ(titleAtStartUp, c.title);
        EXPECT_EQ(framesDrawn, c.frames);
    }
}

// The GTK dialog's template names its controls by number: exactly the identifiers that the
// dialog procedure and the Windows resources take from setupDialogIds.h.
TEST(SetupDialogTemplate, NamesEveryControlByItsIdentifier)
{
    std::ifstream file("demosystem/resources/setupDialog.ui");
    ASSERT_TRUE(file) << "run from the repository root";
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::set<int> named;
    // Every id="NUMBER" (the template's other ids are names).
    const std::string prefix = "id=\"";
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const auto digits = at + prefix.size();
        const auto end = text.find_first_not_of("0123456789", digits);
        if (end != digits && end != std::string::npos && text[end] == '"')
            named.insert(std::stoi(text.substr(digits, end - digits)));
    }
    using namespace setupControl;
    const std::set<int> identifiers{startButton,  abortButton, fullscreenBox, soundBox,     aboutButton, res640x480,
                                    zbuffer32Box, res800x600,  res1024x768,   res1280x1024, mode32Box};
    EXPECT_EQ(named, identifiers);
}

}  // namespace

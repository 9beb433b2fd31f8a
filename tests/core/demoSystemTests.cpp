// The demo system's run on the real windowing system and OpenGL, with set-up steps made to
// fail and message boxes recorded through the platform layer's hooks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/platform/events.h"
#include "platform/seam.h"

using namespace demosystem;

namespace {

struct RecordedBox {
    std::string caption;
    std::string text;
    platform::MessageIcon icon;
};

int framesDrawn = 0;
std::string titleInFrame;

void noStartUp(char*) {}

void drawOneFrameThenQuit(char* title)
{
    ++framesDrawn;
    titleInFrame = title;
    platform::postQuitMessage(0);
}

class DemoSystemRun : public testing::Test {
protected:
    void SetUp() override
    {
        keepRunning = 1;
        framesDrawn = 0;
        platform::seam::recordMessageBoxes([this](const char* caption, const char* text, platform::MessageIcon icon) {
            boxes.push_back({caption, text, icon});
        });
    }
    void TearDown() override { platform::seam::reset(); }

    // A windowed demo system, so that no test changes the screen's state.
    DemoSystem makeSystem(const char* parameters = "")
    {
        DemoSystem system(640, 480, 32, 16, 0, "demo", parameters);
        system.startUpCallback = noStartUp;
        system.frameCallback = drawOneFrameThenQuit;
        return system;
    }

    std::vector<RecordedBox> boxes;
};

TEST_F(DemoSystemRun, ConstructorFillsTheDefaultSettings)
{
    DemoSystem system(640, 480, 32, 16, 1, "demo", "");
    EXPECT_EQ(displaySettings.width, 640u);
    EXPECT_EQ(displaySettings.height, 480u);
    EXPECT_EQ(displaySettings.colourBits, 32u);
    EXPECT_EQ(displaySettings.depthBits, 16u);
    EXPECT_EQ(displaySettings.fullscreen, 1);
    EXPECT_FLOAT_EQ(displaySettings.fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(displaySettings.nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(displaySettings.farPlane, 1000.0f);
    EXPECT_EQ(system.showSetupDialog, 0);
    EXPECT_STREQ(appTitle, "demo");
    EXPECT_STREQ(appParameters, "");
}

TEST_F(DemoSystemRun, AnyParameterStringShowsTheHelpAndOpensNoWindow)
{
    DemoSystem system = makeSystem(" ");
    mainWindow = nullptr;
    EXPECT_EQ(system.run(), 1);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(framesDrawn, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "commandline help");
    EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Information);

    // A heading, an empty line and ten option lines, each padded to 41 characters.
    std::istringstream lines(boxes[0].text);
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);)
        read.push_back(line);
    ASSERT_EQ(read.size(), 12u);
    EXPECT_EQ(read[0], "Demo parameters (*NOT* IMPLEMENTED)");
    EXPECT_EQ(read[1], "");
    EXPECT_EQ(read[2], "[-windowed] run windowed                 ");
    for (std::size_t i = 2; i < read.size(); ++i)
        EXPECT_EQ(read[i].size(), 41u) << read[i];
    EXPECT_EQ(boxes[0].text.size(), 457u);
    EXPECT_EQ(boxes[0].text.back(), '\n');
}

struct SetUpFailure {
    const char* name;
    platform::seam::Step step;
    const char* boxText;  // null: no box
};

class DemoSystemSetUpFailure : public DemoSystemRun, public testing::WithParamInterface<SetUpFailure> {};

TEST_P(DemoSystemSetUpFailure, ShowsItsBoxAndEndsWithOne)
{
    DemoSystem system = makeSystem();
    platform::seam::failStep(GetParam().step);
    EXPECT_EQ(system.run(), 1);
    EXPECT_EQ(framesDrawn, 0);
    if (!GetParam().boxText) {
        EXPECT_TRUE(boxes.empty());
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_EQ(boxes[0].text, GetParam().boxText);
    EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Warning);
}

using Step = platform::seam::Step;
INSTANTIATE_TEST_SUITE_P(
    Steps, DemoSystemSetUpFailure,
    testing::Values(SetUpFailure{"RegisterWindowClass", Step::RegisterWindowClass, "Could not register class"},
                    SetUpFailure{"CreateWindow", Step::CreateWindow, nullptr},
                    SetUpFailure{"GetDrawSurface", Step::GetDrawSurface, "Could not get devicecontext"},
                    SetUpFailure{"CreateContext", Step::CreateContext, "Creation of OpenGL context failed!"},
                    SetUpFailure{"MakeCurrent", Step::MakeCurrent, "Could not make OpenGL context active!"}),
    [](const testing::TestParamInfo<SetUpFailure>& info) { return info.param.name; });

TEST_F(DemoSystemRun, RunsFramesUntilTheQuitRequestWithTheDecoratedTitle)
{
    DemoSystem system = makeSystem();
    EXPECT_EQ(system.run(), 0);
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(titleInFrame, "(demo) -- [640x480^32^16]");
    EXPECT_STREQ(appTitle, "(demo) -- [640x480^32^16]");
    EXPECT_EQ(keepRunning, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DemoSystemRun, ATextThrownByTheProductionEndsWithAnErrorBox)
{
    DemoSystem system = makeSystem();
    system.startUpCallback = [](char*) { throw "the production gave up"; };
    EXPECT_EQ(runGuarded(system), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_EQ(boxes[0].text, "the production gave up");
}

// An Escape typed while the production starts up is handled before any frame is drawn.
TEST_F(DemoSystemRun, EscapeDuringStartUpEndsBeforeTheFirstFrame)
{
    DemoSystem system = makeSystem();
    system.startUpCallback = [](char*) {
        const std::string typeEscape = "window=$(xdotool search --sync --onlyvisible --pid " +
                                       std::to_string(getpid()) +
                                       " | tail -n 1) && xdotool windowfocus --sync $window key Escape && sleep 0.5";
        ASSERT_EQ(std::system(typeEscape.c_str()), 0);
    };
    EXPECT_EQ(system.run(), 0);
    EXPECT_EQ(framesDrawn, 0);
}

}  // namespace

// Seeking with the developer mode's transport, in the demo system as the demo runs it: after any
// seek, in any order, the frame shown is byte for byte the frame demo-capture writes for that
// moment with the same seed, and a frame played after a seek is the frame played without one.
// The developer mode is on, so its overlay is drawn after every frame: it must reach neither the
// frame nor the OpenGL state the next frame starts from.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "demosystem/transport/developerMode.h"
#include "demosystem/transport/transport.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/production.h"
#include "tests/support/tempFolder.h"

using namespace demosystem;

namespace {

const std::string buildDir = std::getenv("DEMO_BUILD_DIR") ? std::getenv("DEMO_BUILD_DIR") : "build";
constexpr unsigned width = 640, height = 480;

using Pixels = std::vector<unsigned char>;  // RGB, bottom row first, as OpenGL reads them

// What demo-capture writes for `seconds`, in the same rows as glReadPixels gives them.
Pixels capturedAt(const std::string& seconds, const TempFolder& folder)
{
    const std::string path = folder.path() + "/at-" + seconds + ".png";
    const std::string command = buildDir + "/demo-capture --seed 1 --at " + seconds + " " + path + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const LogRecorder quiet;  // the loader's console lines
    ImageLoader loader;
    const bool read = loader.readImageFile(path.c_str(), 0);
    if (!read || loader.bitsPerPixel != 24 || loader.width != width || loader.height != height) return {};
    return Pixels(loader.pixels, loader.pixels + std::size_t(width) * height * 3);
}

// One step of the script the frame callback works through: a seek, or one frame played on.
struct Move {
    const char* what;
    double seconds;  // where to seek; below 0: play the next frame
    const char* capturedSeconds;
};
constexpr double playOn = -1;

// clang-format off
const Move script[] = {
    {"forward from the start",                    5.5,    "5.5"},
    {"back",                                      2.25,   "2.25"},
    {"played on after a seek",                    playOn, "2.2666666667"},
    {"forward across the handover to the flyby",  19,     "19"},
    {"back across the handover",                  17.5,   "17.5"},
    {"to 0",                                      0,      "0"},
    {"past the end",                              45,     "30"},
    {"back from the end into the flyby",          25,     "25"},
};
// clang-format on
constexpr std::size_t moveCount = sizeof script / sizeof script[0];

Transport transport;
std::size_t nextMove = 0;
std::vector<Pixels> shown;

void startUp(char* title)
{
    productionStartUp(title);
    transport.begin(kelvador);
}

void frame(char*)
{
    const Move& move = script[nextMove];
    transport.show(move.seconds == playOn ? transport.frame() + 1 : transport.frameAt(move.seconds));
}

void frameFinished(unsigned frameWidth, unsigned frameHeight)
{
    Pixels pixels(std::size_t(frameWidth) * frameHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(frameWidth), GLsizei(frameHeight), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    shown.push_back(std::move(pixels));
    if (++nextMove == moveCount) platform::postQuitMessage(0);
}

}  // namespace

TEST(Seek, EverySeekShowsTheFrameDemoCaptureWritesForThatMoment)
{
    const TempFolder folder;
    std::vector<Pixels> captured;
    for (const Move& move : script)
        captured.push_back(capturedAt(move.capturedSeconds, folder));

    boltSeed = 1;
    // Shown: a window the X server does not show gets no overlay drawn over it.
    platform::onFrameFinished(frameFinished);
    DemoSystem& system = assembleProgram(kelvador, {int(width), int(height), 0, startUp});
    enableDeveloperMode(system, kelvador);
    system.frameCallback = frame;  // the script instead of the real-time pace
    {
        const LogRecorder quiet;
        ASSERT_EQ(runGuarded(system), 0);
    }

    ASSERT_EQ(shown.size(), moveCount);
    for (std::size_t i = 0; i < moveCount; ++i) {
        SCOPED_TRACE(script[i].what);
        ASSERT_EQ(captured[i].size(), std::size_t(width) * height * 3);
        EXPECT_TRUE(shown[i] == captured[i]);
    }
}

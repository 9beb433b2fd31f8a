// The developer mode's overlay as the demo maker sees it: the real demo system in a real window,
// paused (so that the frame buffer keeps the frame on show, as it would keep anything drawn into
// it), and the window read back from the X server. The overlay's text lies over the window's upper
// left corner, where the frame itself is black above the band; the frame never holds it.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "demosystem/transport/developerMode.h"
#include "productions/kelvador/production.h"
#include "tests/platform/screenWindow.h"

using namespace demosystem;

namespace {

constexpr unsigned width = 640, height = 480;
// The overlay's three lines sit in this corner, top left origin; the frame's band starts below it.
constexpr int cornerWidth = 240, cornerHeight = 76;
constexpr long pauseFrame = 20;
// The window is read from this frame on, until it is found at its size or the frames run out.
constexpr long firstReadFrame = 40;
constexpr long lastReadFrame = 600;

// The overlay's text colour (1, 0.9, 0.4), which nothing of the production shows above its band.
bool overlayText(int r, int g, int b) { return r > 200 && g > 170 && b > 60 && b < 140; }

DemoSystem* demo = nullptr;
long framesFinished = 0;
long textInWindow = -1;
long textInFrame = -1;

void frameFinished(unsigned frameWidth, unsigned frameHeight)
{
    if (++framesFinished == pauseFrame) {
        platform::Message pause;
        pause.kind = platform::MessageKind::KeyDown;
        pause.key = platform::Key::P;
        ASSERT_TRUE(demo->takeMessage(pause));
    }
    if (framesFinished < firstReadFrame) return;
    if (framesFinished > lastReadFrame) return platform::postQuitMessage(0);
    // The frame on show, about to be presented again, bottom row first.
    std::vector<std::uint8_t> frame(std::size_t(frameWidth) * frameHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(frameWidth), GLsizei(frameHeight), GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The window shows it with its overlay.
    const ScreenWindow screen("(overlaid) --");
    if (!screen.found()) return;
    const ScreenImage window = screen.read();
    if (window.width != int(width) || window.height != int(height)) return;

    textInWindow = textInFrame = 0;
    for (int y = 0; y < cornerHeight; ++y)
        for (int x = 0; x < cornerWidth; ++x) {
            const ScreenPixel& seen = window.at(x, y);
            textInWindow += overlayText(seen.r, seen.g, seen.b);
            const std::uint8_t* drawn = &frame[((frameHeight - 1 - y) * std::size_t(frameWidth) + x) * 3];
            textInFrame += overlayText(drawn[0], drawn[1], drawn[2]);
        }
    platform::postQuitMessage(0);
}

}  // namespace

TEST(Overlay, TheWindowShowsTheOverlayAndTheFrameDoesNot)
{
    platform::onFrameFinished(frameFinished);
    // A title of its own: the windows of the tests that run beside this one are titled "(demo) --".
    Production overlaid = kelvador;
    overlaid.programName = "overlaid";
    DemoSystem& system = assembleProgram(overlaid, {int(width), int(height), 0});
    enableDeveloperMode(system, overlaid);
    demo = &system;
    {
        const LogRecorder quiet;
        ASSERT_EQ(runGuarded(system), 0);
    }

    ASSERT_GE(textInWindow, 0) << "no window titled '(overlaid) --...' of 640 x 480 was found";
    // Three lines of text in a 3-pixel font light a few thousand pixels.
    EXPECT_GT(textInWindow, 1000) << "the overlay's text is not in the window's corner";
    EXPECT_EQ(textInFrame, 0) << "the overlay reached the frame";
}

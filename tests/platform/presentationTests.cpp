// The scaled presentation as the viewer sees it: a known frame drawn into the off-screen frame
// buffer of a real window, the window given other shapes through the X server (as a window
// manager would), the frame presented, and the window's pixels read back from the X server. The
// picture keeps its aspect, fills the window one way, sits centred between black bars and stays
// the right way up.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "platform/seam.h"
#include "tests/platform/screenWindow.h"

using namespace demosystem;

namespace {

constexpr int frameWidth = 64;
constexpr int frameHeight = 48;
const char windowTitle[] = "presentation test";

// Four quarters of different colours, so that a flip, a mirror, a crop or a stretch shows.
struct Quarter {
    int left, bottom;  // in the frame, from its lower left corner
    ScreenPixel colour;
};
constexpr Quarter quarters[] = {
    {0, 0, {255, 0, 0}},
    {frameWidth / 2, 0, {0, 255, 0}},
    {0, frameHeight / 2, {0, 0, 255}},
    {frameWidth / 2, frameHeight / 2, {255, 255, 255}},
};

struct Shape {
    const char* name;
    int windowWidth, windowHeight;
    ScreenBox picture;
};

void takeWaitingMessages()
{
    platform::Message message;
    while (platform::peekMessage(message)) {}
}

long ignoreMessages(platform::Window*, const platform::Message&) { return 0; }

// A shown window whose frames are frameWidth × frameHeight, set up as the demo system does.
class Presentation : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::registerWindowClass(ignoreMessages));
        window = platform::createWindow(windowTitle, frameWidth, frameHeight, false);
        ASSERT_NE(window, nullptr);
        surface = platform::getDrawSurface(window);
        ASSERT_NE(surface, nullptr);
        platform::setPixelFormat(surface, {32, 16, true});
        context = platform::createContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::makeCurrent(surface, context));
        platform::showWindow(window);
        takeWaitingMessages();
    }

    void TearDown() override
    {
        if (context) {
            platform::makeCurrent(surface, nullptr);
            platform::deleteContext(context);
        }
        if (window) platform::destroyWindow(window);
        platform::unregisterWindowClass();
        platform::seam::reset();
    }

    static void drawFrame()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        for (const Quarter& quarter : quarters) {
            glScissor(quarter.left, quarter.bottom, frameWidth / 2, frameHeight / 2);
            glClearColor(quarter.colour.r / 255.0f, quarter.colour.g / 255.0f, quarter.colour.b / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // Gives the window the shape, presents the frame into it and checks what the X server shows.
    // The window manager's resize and the swap reach the X server on the demo's own connection,
    // so the picture is read again until the new frame is there.
    void expectPresented(ScreenWindow& screen, const Shape& shape)
    {
        SCOPED_TRACE(shape.name);
        screen.resize(shape.windowWidth, shape.windowHeight);
        takeWaitingMessages();
        ScreenImage image;
        ScreenBox seen;
        for (const auto deadline = std::chrono::steady_clock::now() + screenPatience;
             std::chrono::steady_clock::now() < deadline;) {
            drawFrame();
            platform::swapBuffers(surface);
            takeWaitingMessages();
            image = screen.read();
            seen = nonBlackBox(image);
            if (nearlySame(seen, shape.picture)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(image.width, shape.windowWidth);
        ASSERT_EQ(image.height, shape.windowHeight);
        ASSERT_TRUE(nearlySame(seen, shape.picture))
            << "picture " << describe(seen) << ", expected " << describe(shape.picture);

        // Each quarter where it belongs, in its own colour: the bottom of the frame at the bottom.
        for (const Quarter& quarter : quarters) {
            const double centreX = (quarter.left + frameWidth / 4.0) / frameWidth;
            const double centreY = (quarter.bottom + frameHeight / 4.0) / frameHeight;
            const int x = seen.left + static_cast<int>(centreX * seen.width);
            const int y = seen.top + static_cast<int>((1 - centreY) * seen.height);
            const ScreenPixel& pixel = image.at(x, y);
            EXPECT_NEAR(pixel.r, quarter.colour.r, 16) << "at " << x << "," << y;
            EXPECT_NEAR(pixel.g, quarter.colour.g, 16) << "at " << x << "," << y;
            EXPECT_NEAR(pixel.b, quarter.colour.b, 16) << "at " << x << "," << y;
        }
    }

    platform::Window* window = nullptr;
    platform::DrawSurface* surface = nullptr;
    platform::GLContext* context = nullptr;
};

TEST_F(Presentation, KeepsTheAspectBetweenBlackBarsInAnyWindowShape)
{
    ScreenWindow screen(windowTitle);
    ASSERT_TRUE(screen.found());
    // clang-format off
    const Shape shapes[] = {
        {"the frame's own size: copied as it is",  64,  48, {0,  0,  64, 48}},
        {"twice as large: no bars",               128,  96, {0,  0, 128, 96}},
        {"wider: bars left and right",            200,  60, {60, 0,  80, 60}},
        {"taller: bars above and below",           80, 200, {0, 70,  80, 60}},
        {"a 16:9 screen",                         160,  90, {20, 0, 120, 90}},
    };
    // clang-format on
    for (const Shape& shape : shapes)
        expectPresented(screen, shape);
}

// Releasing the context, as a shutdown does, leaves its frame buffer: made current again, it
// still draws off-screen and presents scaled.
TEST_F(Presentation, TheFrameBufferLastsAsLongAsTheContext)
{
    ScreenWindow screen(windowTitle);
    ASSERT_TRUE(screen.found());
    ASSERT_TRUE(platform::makeCurrent(surface, nullptr));
    ASSERT_TRUE(platform::makeCurrent(surface, context));
    expectPresented(screen, {"wider: bars left and right", 200, 60, {60, 0, 80, 60}});
}

}  // namespace

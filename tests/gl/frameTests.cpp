// The frame as the viewer sees it, whatever a production's last pass left bound: a scene drawn
// with a shader into a render target, then a post pass that copies it either into the frame
// (bindFrame) or, as desktop tutorials end a pass, into frame buffer 0. In a window and
// fullscreen alike the X server shows the scene, its aspect kept, and the capture hook reads the
// same frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "demosystem/gl/gl.h"
#include "demosystem/gl/program.h"
#include "demosystem/gl/renderTarget.h"
#include "demosystem/platform/events.h"
#include "platform/seam.h"
#include "demosystem/platform/window.h"
#include "tests/platform/screenWindow.h"
#include "tests/support/tempFolder.h"

namespace demosystem::gl {
namespace {

constexpr unsigned frameWidth = 64, frameHeight = 48;
const char windowTitle[] = "gl frame test";

// Four quarters of different colours, so that a flip, a crop, a stretch or black shows.
const char sceneShader[] = "in vec2 uv;\nout vec4 colour;\n"
                           "void main()\n{\n"
                           "    vec3 bottom = uv.x < 0.5 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);\n"
                           "    vec3 top = uv.x < 0.5 ? vec3(0.0, 0.0, 1.0) : vec3(1.0);\n"
                           "    colour = vec4(uv.y < 0.5 ? bottom : top, 1.0);\n}\n";
const char copyShader[] = "uniform sampler2D scene;\nin vec2 uv;\nout vec4 colour;\n"
                          "void main() { colour = texture(scene, uv); }\n";

struct Quarter {
    double x, y;  // its centre in the frame, 0 to 1 from the lower left corner
    ScreenPixel colour;
};
constexpr Quarter quarters[] = {
    {0.25, 0.25, {255, 0, 0}}, {0.75, 0.25, {0, 255, 0}}, {0.25, 0.75, {0, 0, 255}}, {0.75, 0.75, {255, 255, 255}}};

// Where the frame lands in a window of that size: scaled to fit, centred.
ScreenBox expectedBox(int windowWidth, int windowHeight)
{
    const double scale = std::min(double(windowWidth) / frameWidth, double(windowHeight) / frameHeight);
    const int width = int(frameWidth * scale + 0.5), height = int(frameHeight * scale + 0.5);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

bool looksLike(const ScreenPixel& a, const ScreenPixel& b)
{
    return std::abs(a.r - b.r) <= 16 && std::abs(a.g - b.g) <= 16 && std::abs(a.b - b.b) <= 16;
}

long ignoreMessages(platform::Window*, const platform::Message&) { return 0; }

void takeWaitingMessages()
{
    platform::Message message;
    while (platform::peekMessage(message)) {}
}

// What the capture hook reads at the swap, top row first as the X server gives a window.
ScreenImage captured;
void captureFrame(unsigned width, unsigned height)
{
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    captured = {int(width), int(height), std::vector<ScreenPixel>(std::size_t(width) * height)};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[((height - 1 - y) * std::size_t(width) + x) * 3];
            captured.pixels[std::size_t(y) * width + x] = {p[0], p[1], p[2]};
        }
}

struct Case {
    const char* name;
    bool fullscreen;
    bool endsBindingZero;  // the post pass draws into frame buffer 0 instead of the frame
};

class FramePresented : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        platform::requestContext({true, 3, 3, false});
        ASSERT_TRUE(platform::registerWindowClass(ignoreMessages));
        window = platform::createWindow(windowTitle, frameWidth, frameHeight, GetParam().fullscreen);
        ASSERT_NE(window, nullptr);
        surface = platform::getDrawSurface(window);
        platform::setPixelFormat(surface, {32, 16, true});
        context = platform::createContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::makeCurrent(surface, context));
        const ContextRequest request = coreProfile();
        ASSERT_TRUE(request.prepare(request));
        platform::showWindow(window);
        platform::onFrameFinished(captureFrame);
        takeWaitingMessages();
    }

    void TearDown() override
    {
        scene.reset(), copy.reset(), target.reset();
        if (context) {
            platform::makeCurrent(surface, nullptr);
            platform::deleteContext(context);
        }
        if (window) platform::destroyWindow(window);
        platform::unregisterWindowClass();
        platform::seam::reset();
        platform::requestContext({});
    }

    void drawFrame()
    {
        drawPass({scene.get(), {}, target.get()}, 0);
        if (!GetParam().endsBindingZero) return drawPass({copy.get(), {{"scene", *target}}, nullptr}, 0);
        // The post pass as a desktop tutorial writes it, into the window's frame buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frameWidth, frameHeight);
        copy->use(0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target->texture());
        glUniform1i(copy->uniform("scene"), 0);
        if (!vertexArray) glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    GLuint vertexArray = 0;
    platform::Window* window = nullptr;
    platform::DrawSurface* surface = nullptr;
    platform::GLContext* context = nullptr;
    TempFolder folder;
    std::unique_ptr<Program> scene = std::make_unique<Program>(), copy = std::make_unique<Program>();
    std::unique_ptr<RenderTarget> target = std::make_unique<RenderTarget>();
};

TEST_P(FramePresented, ShowsTheSceneWhateverTheLastPassLeftBound)
{
    ASSERT_TRUE(scene->load(nullptr, folder.write("scene.frag", sceneShader).c_str()));
    ASSERT_TRUE(copy->load(nullptr, folder.write("copy.frag", copyShader).c_str()));
    ScreenWindow screen(windowTitle);
    ASSERT_TRUE(screen.found());

    // The swap reaches the X server on the demo's own connection: read until the frame is there.
    ScreenImage image;
    ScreenBox seen, wanted;
    for (const auto deadline = std::chrono::steady_clock::now() + screenPatience;
         std::chrono::steady_clock::now() < deadline;) {
        drawFrame();
        platform::swapBuffers(surface);
        takeWaitingMessages();
        image = screen.read();
        seen = nonBlackBox(image);
        wanted = expectedBox(image.width, image.height);
        if (image.width > 0 && nearlySame(seen, wanted)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(nearlySame(seen, wanted)) << "window " << image.width << "x" << image.height << ": picture "
                                          << describe(seen) << ", expected " << describe(wanted);
    if (GetParam().fullscreen) {
        EXPECT_GT(image.width, int(frameWidth) * 4) << "fullscreen covers the screen";
    }
    for (const Quarter& quarter : quarters) {
        const ScreenPixel& shown =
            image.at(seen.left + int(quarter.x * seen.width), seen.top + int((1 - quarter.y) * seen.height));
        const ScreenPixel& read = captured.at(int(quarter.x * frameWidth), int((1 - quarter.y) * frameHeight));
        EXPECT_TRUE(looksLike(shown, quarter.colour)) << "on the screen at " << quarter.x << "," << quarter.y << ": "
                                                      << shown.r << " " << shown.g << " " << shown.b;
        EXPECT_TRUE(looksLike(read, quarter.colour))
            << "captured at " << quarter.x << "," << quarter.y << ": " << read.r << " " << read.g << " " << read.b;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Presentation, FramePresented, testing::Values(
    Case{"windowed_bindFrame", false, false},
    Case{"windowed_binding0", false, true},
    Case{"fullscreen_bindFrame", true, false},
    Case{"fullscreen_binding0", true, true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace demosystem::gl

// The shared fixture of the production tests.

#include "tests/production/productionFixture.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "demosystem/capture/pictureFiles.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/sound.h"
#include "demosystem/transport/pictureReload.h"
#include "platform/seam.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/sequencer.h"
#include "productions/kelvador/textures.h"

using namespace demosystem;

namespace {

// The demo system and the loader live as long as the process, as in the program.
DemoSystem& sharedDemoSystem()
{
    static DemoSystem system(640, 480, 32, 16, 0, "test", "");
    return system;
}

}  // namespace

ProductionTest::ProductionTest()
{
    production = {};
    boltSeed.reset();
    // One loader serves all fixtures and is not reset here, so a setting changed on it reaches the
    // next test: LatePictureRecognition puts `recognition` back to Strict for that reason.
    static ImageLoader loader;
    imageLoader = &loader;
    demoSystem = &sharedDemoSystem();
    // Under a virtual X server SDL now and then fails to reconnect right after the previous
    // test closed its display; a second try gets through.
    for (int attempt = 0; attempt < 3 && !ready(); ++attempt) {
        gl.reset();
        gl.emplace(width, height);
    }
    // Without a context the demo system's state and the driven counter are left unset, so a test
    // has to assert ready() before it draws or starts up.
    if (!ready()) return;
    demoSystem->setupInitialState();
    platform::driveCounter(counterTicks, ticksPerSecond);
}

ProductionTest::~ProductionTest()
{
    platform::closeSound();
    platform::seam::reset();
    // A quit request left by a test must not reach the next one.
    platform::Message message;
    while (platform::peekMessage(message)) {}
    meshObject = nullptr;
}

void ProductionTest::generateLayers() { glGenTextures(layerTextureCount, layerTextures); }

void ProductionTest::startClockNow()
{
    platform::driveCounter(counterTicks, ticksPerSecond);
    startClock();
}

// Demo time moves only by what the caller passes: the counter is advanced before the frame is
// drawn, so the step is ticks / ticksPerSecond seconds however long the drawing takes.
void ProductionTest::frame(std::int64_t ticks)
{
    counterTicks += ticks;
    platform::driveCounter(counterTicks, ticksPerSecond);
    productionFrame(appTitle);
}

std::vector<unsigned char> ProductionTest::readPixels() const
{
    std::vector<unsigned char> pixels(width * height * 3);
    // At GL's default alignment of 4, rows whose width * 3 is not a multiple of 4 would be padded
    // and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// `y` counts from the bottom row, as GL does, unlike ScreenImage.
Rgb ProductionTest::pixel(int x, int y) const
{
    unsigned char rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

ScopedAudioDriver::ScopedAudioDriver(const char* driver)
{
    if (const char* current = std::getenv("SDL_AUDIODRIVER")) previous = current;
    setenv("SDL_AUDIODRIVER", driver, 1);
}

ScopedAudioDriver::~ScopedAudioDriver()
{
    // A variable that was not set before is removed again, not left as an empty string.
    if (previous)
        setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Polls every 5 ms and gives the count of the first round that reloaded something, or 0 after 20
// seconds. One round can count several slots: a file whose texture two titles share gives 2.
int reloadOnceSeen(PictureWatcher& watcher)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int reloaded = 0;
    while (!(reloaded = watcher.reloadChanged()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return reloaded;
}

// Leaves the texture bound, which shapeOf relies on for its own queries afterwards. Name 0 reads
// the default texture.
std::vector<unsigned char> textureImage(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // A texture with no image yet has size 0 × 0 and gives an empty vector. Four-byte pixels keep
    // rows unpadded at the default alignment.
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<unsigned char> flatBmp(int width, int height, Rgb colour)
{
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                               static_cast<unsigned char>(colour.b)});
    return encodeBmp({rgb.data(), unsigned(width), unsigned(height), 3});
}

#pragma once
// What the production tests share: a 640 × 480 context with the demo system's projection and
// initial GL state, the production's state back at its start, frames driven by a counter the test
// moves, pixels read back, and small picture files in a temporary data folder.

#include <GL/gl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/glTestContext.h"
#include "tests/support/tempFolder.h"

namespace demosystem {
class PictureWatcher;
}

struct Rgb {
    int r, g, b;
};

class ProductionTest : public ::testing::Test {
protected:
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr std::int64_t ticksPerSecond = 600;

    ProductionTest();
    ~ProductionTest() override;

    // Generates the layer textures, as the start-up does, for tests that skip the start-up.
    void generateLayers();
    // Runs one frame `ticks` counter ticks after the previous one.
    void frame(std::int64_t ticks);
    // Starts the production clock at the counter's current reading.
    void startClockNow();

    // The back buffer, bottom row first, or one pixel of it (y from the bottom).
    std::vector<unsigned char> readPixels() const;
    Rgb pixel(int x, int y) const;

    // Whether the context is current; every GL test asserts it first.
    bool ready() const { return gl && gl->ready(); }

    std::optional<GLTestContext> gl;
    std::int64_t counterTicks = 1000;
};

// Chooses the audio driver SDL starts next, and puts back the one chosen before.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver);
    ~ScopedAudioDriver();
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::optional<std::string> previous;
};

// How many pictures the watcher loads again once it has seen a change, polled as the developer
// mode polls it each frame; 0 when none comes within 20 s (a deadline for a loaded machine, not
// the latency, which is one frame).
int reloadOnceSeen(demosystem::PictureWatcher& watcher);

// The pixels of a texture's full-size level, as RGBA.
std::vector<unsigned char> textureImage(GLuint name);

// A 24-bit BMP of one colour; the loader recognises it whatever its file is called.
std::vector<unsigned char> flatBmp(int width, int height, Rgb colour);

// The frame sequencer driven by a counter the test moves: the timeline of titles and flyby, the
// 30-second end, frames without time, the layer limit, and the composite read back in pixels.

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demosystem/core/demoSystem.h"
#include "demosystem/log/log.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/events.h"
#include "productions/kelvador/compositor.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/textures.h"
#include "tests/production/productionFixture.h"

using namespace demosystem;

namespace {

using Sequencer = ProductionTest;

// Takes every waiting message and tells whether a quit request with code 0 was among them.
bool quitPosted()
{
    bool quit = false;
    platform::Message message;
    while (platform::peekMessage(message))
        if (message.kind == platform::MessageKind::Quit && message.code == 0) quit = true;
    return quit;
}

constexpr std::uint32_t everyScene =
    meshWobbleBit | quadGridBit | spinningLogoBit | titleZoomBit | flybyPanBit | boltStripBit;

}  // namespace

// Every title starts again from the same distance, so the first and the last title show the
// length of all nine; the ones between are skipped to keep the test short.
TEST_F(Sequencer, TitlesLastTheirFramesAndTheLastOneHandsOverToTheFlybyInTheSameFrame)
{
    ASSERT_TRUE(ready());
    struct Case {
        std::int64_t ticksPerFrame;  // at 600 ticks per second
        int framesPerTitle;
    };
    for (const Case& c : {Case{10, 119}, Case{20, 59}}) {
        SCOPED_TRACE(std::to_string(ticksPerSecond / c.ticksPerFrame) + " frames per second");
        production = {};
        generateLayers();
        production.sceneMask = quadGridBit | titleZoomBit;
        startClockNow();

        // Frames until the title ends, each with the grid and the title as its two layers.
        const auto runTitle = [&] {
            const int title = production.titleIndex;
            int frames = 0;
            while (production.titleIndex == title && frames < 1000) {
                frame(c.ticksPerFrame);
                ++frames;
                if (production.titleIndex == title) {
                    EXPECT_EQ(production.layerCount, 2);
                }
            }
            return frames;
        };
        EXPECT_EQ(runTitle(), c.framesPerTitle) << "the first title";
        EXPECT_EQ(production.titleIndex, 1);
        EXPECT_EQ(production.sceneMask, std::uint32_t(quadGridBit | titleZoomBit));

        production.titleIndex = 8;
        EXPECT_EQ(runTitle(), c.framesPerTitle) << "the ninth title";
        // The frame of its end: grid, title and then already the flyby.
        EXPECT_EQ(production.sceneMask, std::uint32_t(flybyPanBit));
        EXPECT_EQ(production.layerCount, 3);
        EXPECT_TRUE(production.layerUsed[0] && production.layerUsed[1] && production.layerUsed[2]);
        EXPECT_FLOAT_EQ(production.panPhaseT, production.frameDelta * 0.85f) << "the flyby ran once";

        const float spinBefore = production.spinAngle;
        frame(c.ticksPerFrame);
        EXPECT_EQ(production.layerCount, 1);
        EXPECT_TRUE(production.layerUsed[0] && !production.layerUsed[1]);
        EXPECT_EQ(production.titleIndex, 9);
        EXPECT_EQ(production.titleDistance, titleStartDistance);
        EXPECT_FLOAT_EQ(production.spinAngle, spinBefore + production.frameDelta * 64) << "turns whatever runs";
    }
}

TEST_F(Sequencer, TheFirstFrameAboveThirtySecondsPostsTheQuitAndIsStillDrawn)
{
    ASSERT_TRUE(ready());
    generateLayers();
    production.sceneMask = flybyPanBit;
    startClockNow();

    frame(30 * ticksPerSecond);
    EXPECT_EQ(production.elapsedTime, 30.0f);
    EXPECT_FALSE(quitPosted()) << "exactly 30 seconds";

    frame(1);
    EXPECT_GT(production.elapsedTime, 30.0f);
    EXPECT_EQ(production.layerCount, 1) << "the frame still ran its scene";
    EXPECT_TRUE(quitPosted());
    frame(1);
    EXPECT_TRUE(quitPosted()) << "posted again until the main loop stops";
}

// All six scenes at once, the empty mesh included.
class EveryScene : public ProductionTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ready());
        meshObject = &mesh;
        generateLayers();
        production.sceneMask = everyScene;
        startClockNow();
    }
    MeshObject mesh;
};

TEST_F(EveryScene, AFrameWithoutTimeMovesNothingButTheBoltStrip)
{
    const LogRecorder quiet;
    frame(7);  // everything moves once, so that a value that moved again would show

    const std::vector<float> before = {production.spinAngle,     production.wobblePhase,      production.logoAngle,
                                       production.titleDistance, production.panPhaseS,        production.panPhaseT,
                                       production.elapsedTime,   float(production.titleIndex)};
    const int boltBefore = production.boltIndex;
    frame(0);
    EXPECT_EQ(production.frameDelta, 0.0f);
    EXPECT_EQ(before, (std::vector<float>{production.spinAngle, production.wobblePhase, production.logoAngle,
                                          production.titleDistance, production.panPhaseS, production.panPhaseT,
                                          production.elapsedTime, float(production.titleIndex)}));
    EXPECT_EQ(production.boltIndex, boltBefore + 1);
}

TEST_F(EveryScene, ScenesPastTheFourthLayerAreReportedAndNotComposited)
{
    demosystem::LogRecorder console;
    frame(10);
    EXPECT_EQ(console.text(), "(ERROR) Invalid layer!\n(ERROR) Invalid layer!\n");
    EXPECT_EQ(production.layerCount, 6);
    EXPECT_TRUE(production.layerUsed[0] && production.layerUsed[1] && production.layerUsed[2] &&
                production.layerUsed[3]);
}

TEST_F(Sequencer, BoltStripStepsThroughAllSixteenBolts)
{
    ASSERT_TRUE(ready());
    generateLayers();
    production.sceneMask = boltStripBit;
    startClockNow();
    std::vector<int> shown;
    for (int i = 0; i < 17; ++i) {
        shown.push_back(production.boltIndex);
        frame(10);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
}

// Two layers of flat colours, composited as the frame does.
TEST_F(Sequencer, CompositeBlendsEachLayerByItsOwnColour)
{
    ASSERT_TRUE(ready());
    generateLayers();
    struct Case {
        float first[3];
        float second[3];
    };
    const Case cases[] = {
        {{0.5f, 0.8f, 1.0f}, {1.0f, 0.0f, 0.5f}},
        {{0.6f, 0.2f, 0.9f}, {1.0f, 1.0f, 1.0f}},  // white covers
        {{0.6f, 0.2f, 0.9f}, {0.0f, 0.0f, 0.0f}},  // black leaves the first, squared on black
    };
    for (const Case& c : cases) {
        const float* colours[2] = {c.first, c.second};
        for (unsigned layer = 0; layer < 2; ++layer) {
            std::vector<unsigned char> texels(512 * 512 * 3);
            for (std::size_t i = 0; i < texels.size(); ++i)
                texels[i] = static_cast<unsigned char>(std::lround(colours[layer][i % 3] * 255));
            glBindTexture(GL_TEXTURE_2D, layerTextures[layer]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 512, 512, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        }
        clearLayers();
        markLayer();
        markLayer();
        glColor4f(1, 1, 1, 1);
        drawComposite();

        const Rgb result = pixel(width / 2, height / 2);
        const int got[3] = {result.r, result.g, result.b};
        for (int k = 0; k < 3; ++k) {
            const float a = c.first[k], b = c.second[k];
            EXPECT_NEAR(got[k], (b * b + a * a * (1 - b)) * 255, 3) << "channel " << k;
        }
    }
}

TEST_F(Sequencer, ThePictureStaysInTheBandBetweenTheBlackBars)
{
    ASSERT_TRUE(ready());
    const ScopedAudioDriver silent("dummy");
    const LogRecorder quiet;
    productionStartUp(appTitle);
    // Long frames end a title each, so this runs through all of them into the flyby.
    for (int i = 0; i < 12; ++i) {
        frame(ticksPerSecond);
        frame(10);
        const std::vector<unsigned char> pixels = readPixels();
        const auto row = [&](int y) { return pixels.begin() + y * width * 3; };
        // Overlay y 80 and y 400 are rows 400 and 80 counted from the bottom.
        EXPECT_TRUE(std::all_of(row(0), row(80), [](unsigned char v) { return v == 0; })) << "frame " << i;
        EXPECT_TRUE(std::all_of(row(400), row(480), [](unsigned char v) { return v == 0; })) << "frame " << i;
        EXPECT_TRUE(std::any_of(row(80), row(400), [](unsigned char v) { return v > 32; })) << "frame " << i;
    }
    EXPECT_EQ(production.sceneMask, std::uint32_t(flybyPanBit));
}

// Everything the frames advance lives in the one record: a copy of it, put back together with the
// counter, replays the same pictures. The replays start after frames of the same scenes, so the
// OpenGL state the last scenes leave (which the record does not hold) is the same for both.
TEST_F(Sequencer, RestoringACopyOfTheStateReplaysTheSameFrames)
{
    ASSERT_TRUE(ready());
    MeshObject emptyMesh;
    meshObject = &emptyMesh;
    const ScopedAudioDriver silent("dummy");
    const LogRecorder quiet;
    productionStartUp(appTitle);

    struct Case {
        const char* stretch;
        std::uint32_t sceneMask;
        int titleIndex;
        std::uint32_t sceneMaskAfter;
    };
    const Case cases[] = {
        {"the ninth title into the flyby", quadGridBit | titleZoomBit, 8, flybyPanBit},
        {"every scene at once", everyScene, 0, everyScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stretch);
        production.sceneMask = c.sceneMask;
        production.titleIndex = c.titleIndex;
        frame(60);
        const auto run = [&] {
            std::vector<std::vector<unsigned char>> pictures;
            for (int i = 0; i < 30; ++i) {  // three seconds at ten frames per second
                frame(60);
                pictures.push_back(readPixels());
            }
            return pictures;
        };
        const ProductionState snapshot = production;
        const std::int64_t snapshotTicks = counterTicks;
        const auto first = run();
        production = snapshot;
        counterTicks = snapshotTicks;
        const auto replay = run();
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_TRUE(first[i] == replay[i]) << "frame " << i;
        EXPECT_EQ(production.sceneMask, c.sceneMaskAfter);
    }
}

// The scenes on their own: the quad grid with the space bar up and down, the mesh deformation,
// the scenes the timeline never selects, and where the flyby window starts.

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demosystem/core/demoSystem.h"
#include "demosystem/object3d/object3d.h"
#include "platform/seam.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/textures.h"
#include "tests/production/productionFixture.h"

using namespace demosystem;

namespace {

using Scenes = ProductionTest;

void uploadTexture(GLuint name, int size, const std::vector<unsigned char>& rgb)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// The share of pixels that differ from their mirror image by more than a rounding step.
double mirrorMismatch(const std::vector<unsigned char>& pixels, int width, int height, bool upDown)
{
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int mx = upDown ? x : width - 1 - x;
            const int my = upDown ? height - 1 - y : y;
            for (int k = 0; k < 3; ++k) {
                if (std::abs(pixels[(y * width + x) * 3 + k] - pixels[(my * width + mx) * 3 + k]) > 4) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return double(differing) / (width * height);
}

}  // namespace

// With a flat grey texture and no spin, the lattice is symmetric about the view axis until the
// space bar tilts it.
TEST_F(Scenes, QuadGridTiltsAndSpreadsOnlyWhileTheSpaceBarIsDown)
{
    ASSERT_TRUE(ready());
    glGenTextures(1, &illumTexture);
    uploadTexture(illumTexture, 2, std::vector<unsigned char>(2 * 2 * 3, 100));
    glColor4f(1, 1, 1, 1);

    platform::seam::holdKey(platform::Key::Space, false);
    QuadGrid();
    const std::vector<unsigned char> up = readPixels();
    platform::seam::holdKey(platform::Key::Space, true);
    QuadGrid();
    const std::vector<unsigned char> down = readPixels();

    EXPECT_LT(mirrorMismatch(up, width, height, true), 0.01);
    EXPECT_LT(mirrorMismatch(up, width, height, false), 0.01);
    EXPECT_GT(mirrorMismatch(down, width, height, true), 0.05) << "tilted about the x axis";
    EXPECT_LT(mirrorMismatch(down, width, height, false), 0.01);
    EXPECT_NE(up, down);
}

TEST_F(Scenes, MeshWobbleScalesXAndZOfTheVerticesItsTrianglesUse)
{
    ASSERT_TRUE(ready());
    Vertex base[4] = {{1, 2, 3}, {-1, 0.5f, 2}, {0.25f, -1, -4}, {5, 5, 5}};
    Vertex current[4] = {{0, 7, 0}, {0, 7, 0}, {0, 7, 0}, {9, 9, 9}};
    Triangle triangle{{0, 1, 2}, {0, 0, 1}};
    MeshObject mesh;
    mesh.vertexCount = 4;
    mesh.baseVertices = base;
    mesh.currentVertices = current;
    mesh.groups.push_back({1, 0, &triangle});
    mesh.materials.push_back({0, {50, 50, 50}, {200, 200, 200}, 0});
    float uv[8] = {};
    mesh.texCoordSets.push_back({uv});
    meshObject = &mesh;

    struct Case {
        bool spaceDown;
        float seconds;
        float phase;
        RenderMode renderMode;
    };
    for (const Case& c : {Case{false, 0, 0, RenderMode::Solid}, Case{false, 2, 0.51f, RenderMode::Solid},
                          Case{true, 0.5f, 17, RenderMode::Wireframe}}) {
        SCOPED_TRACE(c.spaceDown ? "space down" : "space up");
        production.wobblePhase = 0;
        production.frameDelta = c.seconds;
        platform::seam::holdKey(platform::Key::Space, c.spaceDown);
        stepMeshWobble();
        MeshWobble();
        EXPECT_FLOAT_EQ(production.wobblePhase, c.phase);
        EXPECT_EQ(mesh.renderMode, c.renderMode);
        const float fx = std::fabs(5 * std::cos(c.phase)) + 1, fz = std::fabs(5 * std::sin(c.phase)) + 1;
        for (int v = 0; v < 3; ++v) {
            EXPECT_FLOAT_EQ(current[v].x, base[v].x * fx) << v;
            EXPECT_EQ(current[v].y, 7) << v;
            EXPECT_FLOAT_EQ(current[v].z, base[v].z * fz) << v;
        }
        EXPECT_EQ(current[3].x, 9) << "no triangle uses it";
    }
    // At phase 0 x is stretched six-fold and z is kept.
    production.frameDelta = 0;
    production.wobblePhase = 0;
    stepMeshWobble();
    MeshWobble();
    EXPECT_EQ(current[0].x, 6);
    EXPECT_EQ(current[0].z, 3);
}

// Scenes the timeline never selects still draw and fill a layer when their bit is set.
TEST_F(Scenes, UnusedScenesDrawWhenTheirBitIsSet)
{
    ASSERT_TRUE(ready());
    MeshObject emptyMesh;
    meshObject = &emptyMesh;
    generateLayers();
    glGenTextures(1, &logoTexture);  // without a picture, as in the production
    glGenTextures(boltTextureCount, boltTextures);
    boltSeed = 3;
    GenerateBoltTextures(boltTextures);
    glColor4f(1, 1, 1, 1);
    startClockNow();

    // Lit rows, counted from the bottom of the window, lie within [lowest, highest]; the bolt
    // strip is the bottom 100 of 480 rows, so it lights the lower part of the band only.
    struct Case {
        std::uint32_t bit;
        bool lit;
        int lowest;
        int highest;
    };
    for (const Case& c :
         {Case{meshWobbleBit, false, 0, 0}, Case{spinningLogoBit, true, 80, 399}, Case{boltStripBit, true, 80, 160}}) {
        SCOPED_TRACE("scene bit " + std::to_string(c.bit));
        production.sceneMask = c.bit;
        frame(10);
        EXPECT_EQ(production.layerCount, 1);
        EXPECT_TRUE(production.layerUsed[0]);
        const std::vector<unsigned char> pixels = readPixels();
        std::vector<int> litRows;
        for (int y = 0; y < height; ++y) {
            const auto row = pixels.begin() + y * width * 3;
            if (std::any_of(row, row + width * 3, [](unsigned char v) { return v > 16; })) litRows.push_back(y);
        }
        EXPECT_EQ(!litRows.empty(), c.lit);
        if (litRows.empty()) continue;
        EXPECT_GE(litRows.front(), c.lowest);
        EXPECT_LE(litRows.back(), c.highest);
        if (c.bit == spinningLogoBit) {
            EXPECT_EQ(litRows.size(), 320u) << "the whole band";
        }
    }
}

// A texture whose red grows with s and whose green grows with t shows where the window lies.
TEST_F(Scenes, FlybyWindowStartsAtTheRightMostPointOfItsEllipse)
{
    ASSERT_TRUE(ready());
    std::vector<unsigned char> gradient(256 * 256 * 3);
    for (int t = 0; t < 256; ++t) {
        for (int s = 0; s < 256; ++s) {
            gradient[(t * 256 + s) * 3] = static_cast<unsigned char>(s);
            gradient[(t * 256 + s) * 3 + 1] = static_cast<unsigned char>(t);
        }
    }
    glGenTextures(1, &flybyTexture);
    uploadTexture(flybyTexture, 256, gradient);

    production.frameDelta = 1.0f / 60;
    stepFlybyPan();
    FlybyPan();
    const float c = 0.1f * std::cos(0.85f / 60), d = 0.3f * std::sin(0.85f / 60);
    // Texel i holds i at its centre, (i + 0.5) / 256.
    const auto texel = [](float coordinate) { return coordinate * 256 - 0.5f; };
    const Rgb topLeft = pixel(0, height - 1), bottomRight = pixel(width - 1, 0);
    EXPECT_NEAR(topLeft.r, texel(0.1f + c), 1.5);
    EXPECT_NEAR(topLeft.g, texel(0.55625f + d), 1.5);
    EXPECT_NEAR(bottomRight.r, texel(0.725f + c), 1.5);
    EXPECT_NEAR(bottomRight.g, texel(0.4f + d), 1.5);
}

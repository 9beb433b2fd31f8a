// The bolt walk over many seeds, its edges at the turn column, and the upload of the sixteen
// textures from one seeded sequence.

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "productions/kelvador/bolts.h"
#include "productions/kelvador/textures.h"
#include "tests/production/productionFixture.h"

namespace {

using Image = std::vector<std::uint8_t>;

enum class Pixel { Ground, Bolt, Edge, Other };

Pixel pixelAt(const Image& image, int row, int column)
{
    const std::uint8_t* p = &image[(row * boltWidth + column) * 4];
    if (p[3] != 255 || p[0] != p[1] || p[1] != p[2]) return Pixel::Other;
    if (p[0] == 0) return Pixel::Ground;
    if (p[0] == 255) return Pixel::Bolt;
    if (p[0] == 136) return Pixel::Edge;
    return Pixel::Other;
}

Image boltImage(BoltRandom& random)
{
    Image image(boltImageBytes, 0x5A);
    drawBolt(image.data(), random);
    return image;
}

// The bolt's row in each column; −1 where a column has none or more than one.
std::vector<int> boltRows(const Image& image)
{
    std::vector<int> rows(boltWidth, -1);
    for (int column = 0; column < boltWidth; ++column) {
        int found = 0;
        for (int row = 0; row < boltHeight; ++row) {
            if (pixelAt(image, row, column) == Pixel::Bolt) {
                rows[column] = row;
                ++found;
            }
        }
        if (found != 1) rows[column] = -1;
    }
    return rows;
}

// Checks every column of one picture; the result names the first fault.
std::string walkFault(const Image& image)
{
    const std::vector<int> rows = boltRows(image);
    if (rows[0] < 14 || rows[0] > 16) return "column 0 starts in row " + std::to_string(rows[0]);
    for (int column = 0; column < boltWidth; ++column) {
        const int row = rows[column];
        const std::string where = " in column " + std::to_string(column);
        if (row < 0) return "not exactly one bolt pixel" + where;
        if (column > 0 && std::abs(row - rows[column - 1]) > 1) return "a jump" + where;
        if (column >= 242 && std::abs(row - 16) > std::abs(rows[column - 1] - 16)) return "moves away from 16" + where;
        if (column >= 242 && rows[column - 1] != 16 && row == rows[column - 1]) return "stops homing" + where;
        for (int r = 0; r < boltHeight; ++r) {
            const bool edgeExpected = (r == row - 1) || (r == row + 1 && row < 30);
            const Pixel expected = r == row ? Pixel::Bolt : edgeExpected ? Pixel::Edge : Pixel::Ground;
            if (pixelAt(image, r, column) != expected) return "wrong pixel in row " + std::to_string(r) + where;
        }
    }
    return {};
}

// Draws from a fixed list, then from a seeded sequence.
class ScriptedRandom : public BoltRandom {
public:
    explicit ScriptedRandom(std::vector<int> draws) : script(std::move(draws)) {}
    int next() override { return at < script.size() ? script[at++] : rest.next(); }

private:
    std::vector<int> script;
    std::size_t at = 0;
    SeededBoltRandom rest{1};
};

constexpr int drawUp = 10000;    // × 4 / 32767 = 1.2
constexpr int drawDown = 30000;  // × 4 / 32767 = 3.7
constexpr int drawRejected = 100;

}  // namespace

TEST(BoltWalk, EveryColumnHoldsOneBoltWithItsEdgesForManySeeds)
{
    for (std::uint32_t seed : {0u, 1u, 2u, 7u, 42u, 1000u, 65535u, 1700000000u, 4294967295u}) {
        SeededBoltRandom random(seed);
        for (int texture = 0; texture < 16; ++texture)
            EXPECT_EQ(walkFault(boltImage(random)), "") << "seed " << seed << ", texture " << texture;
    }
}

TEST(BoltWalk, RejectedDrawsCostAnotherDraw)
{
    // Column 0 rejects twice before going up; the walk still starts one row up from 15.
    ScriptedRandom random({drawRejected, 32767, drawUp});
    EXPECT_EQ(boltRows(boltImage(random))[0], 14);
}

// Walks to the top or the bottom edge and stays there until the turn column.
TEST(BoltWalk, TurnColumnKeepsTheBoltInsideThePicture)
{
    struct Case {
        int draw;
        int edgeRow;
        int rowAfterTurn;
    };
    for (const Case& c : {Case{drawUp, 0, 1}, Case{drawDown, 31, 30}}) {
        ScriptedRandom random(std::vector<int>(256, c.draw));
        const Image image = boltImage(random);
        const std::vector<int> rows = boltRows(image);
        EXPECT_EQ(rows[240], c.edgeRow);
        EXPECT_EQ(rows[241], c.edgeRow) << "held at the edge in the turn column";
        EXPECT_EQ(rows[242], c.rowAfterTurn);
        EXPECT_EQ(walkFault(image), "");
        // At the edges: no edge pixel above row 0, none below row 31 although the row exists.
        EXPECT_EQ(pixelAt(image, 31, 100), c.edgeRow == 0 ? Pixel::Ground : Pixel::Bolt);
        EXPECT_EQ(pixelAt(image, 1, 100), c.edgeRow == 0 ? Pixel::Edge : Pixel::Ground);
    }
}

TEST(BoltWalk, SameSeedSameBoltsAndOneSequenceAcrossTextures)
{
    SeededBoltRandom first(99), second(99);
    const Image a1 = boltImage(first), a2 = boltImage(first);
    EXPECT_EQ(a1, boltImage(second));
    EXPECT_EQ(a2, boltImage(second));
    EXPECT_NE(a1, a2) << "the second texture continues the sequence instead of restarting it";
}

TEST(BoltRandomSource, DrawsCoverTheRangeEvenly)
{
    SeededBoltRandom random(5);
    int quarters[4] = {};
    for (int i = 0; i < 40000; ++i) {
        const int draw = random.next();
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 32767);
        ++quarters[draw / 8192];
    }
    for (int count : quarters)
        EXPECT_NEAR(count, 10000, 500);
}

using BoltTextures = ProductionTest;

TEST_F(BoltTextures, SixteenUploadsFromOneSeededSequence)
{
    ASSERT_TRUE(ready());
    GLuint names[boltTextureCount] = {};
    glGenTextures(boltTextureCount, names);
    boltSeed = 1234;
    GenerateBoltTextures(names);

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), names[boltTextureCount - 1]);

    SeededBoltRandom random(1234);
    for (GLuint name : names) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint w = 0, h = 0, format = 0, minFilter = 0, magFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(w, boltWidth);
        EXPECT_EQ(h, boltHeight);
        EXPECT_EQ(format, GL_RGBA);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        Image uploaded(boltImageBytes);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        EXPECT_EQ(uploaded, boltImage(random)) << "texture " << name;
    }
}

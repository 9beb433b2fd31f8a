// The upload into real OpenGL textures (Mesa under a virtual X server): what each kind of file
// leaves in its texture, the filters, the unpack alignment, untouched textures, loadTextures.
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "tests/image/imageFiles.h"
#include "tests/support/glTestContext.h"

#include <gtest/gtest.h>

#include <string>

using namespace demosystem;

// For the decoding libraries' own messages, which go to standard error by themselves.
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// What OpenGL reports for level 0 of a texture. A texture that never received an image reports
// width and height 0, which the tests use as the sign of "no image".
struct Level {
    GLint width;
    GLint height;
    GLint internalFormat;
};

// Each test gets a fresh fixture, so a new loader, folder and texture name, while the OpenGL
// context and its state (bindings, pixel store) carry over from test to test. Within one test the
// loader keeps its fields between loads.
class UploadTest : public testing::Test {
protected:
    // One context for the whole program: a second one after the first was torn down does not
    // come up.
    static const GLTestContext& context()
    {
        static const GLTestContext shared;
        return shared;
    }

    // ProgressLog::calls is static and outlives a fixture, so it is emptied here. Otherwise a test
    // comparing the whole list would also see the calls of earlier tests.
    void SetUp() override
    {
        ASSERT_TRUE(context().ready()) << "no OpenGL context (run under xvfb-run)";
        glGenTextures(1, &texture);
        ProgressLog::calls.clear();
    }
    void TearDown() override { glDeleteTextures(1, &texture); }

    // Loads with slot 0 and returns what was logged meanwhile. Standard error is captured only to
    // keep it out of the test output; GetCapturedStderr must still be called, because it ends the
    // capture and the next CaptureStderr needs that.
    std::string load(GLuint name, const std::string& path)
    {
        LogRecorder recorder;
        CaptureStderr();
        loader.loadTexture(name, path.c_str(), 0);
        GetCapturedStderr();
        return recorder.text();
    }

    // Leaves the texture bound, as do parameter and texels. A test that checks which texture the
    // loader left bound has to read the binding before calling any of them.
    static Level level(GLuint name)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        Level result{};
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &result.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &result.height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &result.internalFormat);
        return result;
    }

    static GLint parameter(GLuint name, GLenum which)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        return value;
    }

    // The texture's image as OpenGL holds it, rows tightly packed, first row first.
    static Bytes texels(GLuint name, GLenum format, std::size_t bytes)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        Bytes result(bytes);
        // With the default alignment of 4, OpenGL would pad the rows it writes: a 3 by 2 RGB image
        // has rows of 9 bytes, so the second would start at byte 12 and run past an 18-byte
        // buffer. The default is put back afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, result.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return result;
    }

    GLuint texture = 0;
    TempFolder folder;
    ImageLoader loader;
};

// A driver may report the internal format either as the unsized name or as the sized one, so both
// count.
bool isRgb(GLint format) { return format == GL_RGB || format == GL_RGB8; }
bool isRgba(GLint format) { return format == GL_RGBA || format == GL_RGBA8; }

// Yields 1, 6, 11 and so on. The values stay distinct for the first 51 bytes, so in the 48 bytes
// used here a swapped channel, pixel or row shows up.
Bytes countingBytes(std::size_t count)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(i * 5 + 1));
    return bytes;
}

TEST_F(UploadTest, BmpBecomesAnRgbImageWithLinearFiltersAndTheBufferIsReleased)
{
    // Rows of 12 bytes need no padding, so the file is 54 header bytes plus 48 pixel bytes, the
    // 102 in the expected log.
    const Bytes stored = countingBytes(4 * 4 * 3);
    const std::string path = folder.write("a.bmp", bmpFile({4, 4}, stored));
    // Unbinds first, so that finding the texture bound afterwards proves the load did it.
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(load(texture, path), "(imlo) loading file: " + path + " into texture " + std::to_string(texture) + "\n" +
                                       "(bmp) filesize: 102, width: 4, height: 4, bpp: 24\n");
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture);
    EXPECT_EQ(loader.pixels, nullptr);

    const Level image = level(texture);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 4);
    EXPECT_TRUE(isRgb(image.internalFormat)) << image.internalFormat;
    EXPECT_EQ(parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    Bytes expected;
    // BMP stores blue, green, red: the first pixel's 1, 6, 11 must come back as 11, 6, 1.
    for (std::size_t i = 0; i < stored.size(); i += 3)
        expected.insert(expected.end(), {stored[i + 2], stored[i + 1], stored[i]});
    EXPECT_EQ(texels(texture, GL_RGB, expected.size()), expected);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// One file and the texture it must produce. The file is a function, so its bytes are built only
// when the test runs. A null formatIs marks a case without an image and skips the format and texel
// checks.
struct UploadCase {
    const char* name;
    Bytes (*file)();
    GLint width;  // 0: no image
    GLint height;
    bool (*formatIs)(GLint);
    Bytes texels;  // as OpenGL returns them in that format
};

// clang-format off
const UploadCase uploadCases[] = {
    {"tga_32_as_rgba", [] { return tgaFile({2, 1, 32}, {1, 2, 3, 4, 5, 6, 7, 8}); }, 2, 1, isRgba,
     {3, 2, 1, 4, 7, 6, 5, 8}},
    // Rows of 9 bytes: the upload must not take them as 4-byte aligned.
    {"bmp_of_odd_width", [] { return bmpFile({3, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                                      11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}); },
     3, 2, isRgb, {3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17}},
    {"png_palette_with_transparency",
     [] { return pngFile(2, 1, {0, 1}, {3, 8, false, {1, 2, 3, 4, 5, 6}, {255, 0}}); }, 2, 1, isRgba,
     {1, 2, 3, 255, 4, 5, 6, 0}},
    {"tga_16_gets_no_image", [] { return tgaFile({2, 1, 16}, {1, 2, 3, 4}); }, 0, 0, nullptr, {}},
    {"png_grey_gets_no_image", [] { return pngFile(2, 1, {9, 9}, {0, 8}); }, 0, 0, nullptr, {}},
    {"refused_huge_tga_gets_no_image", [] { return tgaFile({65535, 65535, 32}, {}); }, 0, 0, nullptr, {}},
};
// clang-format on

class Uploads : public UploadTest, public testing::WithParamInterface<UploadCase> {};

TEST_P(Uploads, DefineTheImageOnlyForTwentyFourAndThirtyTwoBits)
{
    const UploadCase& c = GetParam();
    load(texture, folder.write("file", c.file()));
    EXPECT_EQ(loader.pixels, nullptr);
    const Level image = level(texture);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    if (c.formatIs) {
        EXPECT_TRUE(c.formatIs(image.internalFormat)) << image.internalFormat;
        EXPECT_EQ(texels(texture, isRgba(image.internalFormat) ? GL_RGBA : GL_RGB, c.texels.size()), c.texels);
    }
    // Expected in the cases without an image too: the filters are set even when no image is
    // defined.
    EXPECT_EQ(parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // The load must leave the unpack alignment at its default of 4, since it is context state that
    // later uploads would inherit.
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, Uploads, testing::ValuesIn(uploadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadTest, FileThatIsMissingOrUnrecognisedLeavesTheTextureAlone)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL_NEAREST serves as a marker: a successful load sets GL_LINEAR, so a surviving GL_NEAREST
    // shows the parameters were not touched.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::string unrecognised = folder.write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
    for (const std::string& path : {folder.path() + "/missing.bmp", unrecognised}) {
        load(texture, path);
        // Starts at -1 so that a query that writes nothing cannot pass for "nothing bound".
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << path;
        EXPECT_EQ(parameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST) << path;
        EXPECT_EQ(level(texture).width, 0) << path;
        // The checks above bound the texture, so it is unbound again before the next path.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

TEST_F(UploadTest, ReaderThatStopsEarlyLeavesAnImageOfThePreviousSizeWithoutData)
{
    load(texture, folder.write("a.bmp", bmpFile({4, 2}, Bytes(24, 7))));
    Bytes damaged = pngFile(8, 8, Bytes(8 * 8 * 3, 1));
    // Byte 20 follows the 8-byte signature, the chunk's length and type (8 bytes) and the width (4
    // bytes), so it is the first byte of the height.
    damaged[20] ^= 1;  // the IHDR's CRC no longer matches
    GLuint second = 0;
    glGenTextures(1, &second);
    load(second, folder.write("damaged.png", damaged));
    // The 4 by 2 size comes from the first load through the same loader, not from the 8 by 8 PNG.
    // The texels are not compared, because an image defined without data has undefined contents.
    const Level image = level(second);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(parameter(second, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    glDeleteTextures(1, &second);
}

class LoadTexturesTest : public UploadTest {
protected:
    void SetUp() override
    {
        UploadTest::SetUp();
        glGenTextures(3, names);
        loader.progressCallback = ProgressLog::record;
        // The files are 1, 2 and 3 pixels wide, so a texture's width tells which file it came
        // from. Nine bytes are enough for the widest, 3 pixels of 3 bytes.
        for (int i = 0; i < 3; ++i)
            paths[i] =
                folder.write("card" + std::to_string(i) + ".tga", tgaFile({std::uint16_t(i + 1), 1, 24}, Bytes(9, 50)));
    }
    void TearDown() override
    {
        glDeleteTextures(3, names);
        UploadTest::TearDown();
    }

    // The count is passed separately from the three paths, so a test can make the two disagree.
    std::string loadAll(unsigned count)
    {
        LogRecorder recorder;
        loadTextures(&loader, names, count, paths[0].c_str(), paths[1].c_str(), paths[2].c_str());
        return recorder.text();
    }

    GLuint names[3] = {};
    std::string paths[3];
};

TEST_F(LoadTexturesTest, LoadsEachPathIntoItsNameWithItsPositionAsSlot)
{
    loadAll(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(level(names[i]).width, i + 1);
    // Each file reports 0 and then 100 under its own slot, and one file finishes before the next
    // begins.
    EXPECT_EQ(ProgressLog::calls,
              (std::vector<std::pair<float, int>>{{0.f, 0}, {100.f, 0}, {0.f, 1}, {100.f, 1}, {0.f, 2}, {100.f, 2}}));
}

TEST_F(LoadTexturesTest, CountOfZeroLoadsNothing)
{
    EXPECT_EQ(loadAll(0), "");
    EXPECT_TRUE(ProgressLog::calls.empty());
}

TEST_F(LoadTexturesTest, CountPastThePathsGivenLoadsOnlyThePathsGiven)
{
    // The log of a normal load of three serves as the reference. Both calls use the same names and
    // paths, so the texts match only if the larger count adds no further load.
    const std::string output = loadAll(3);
    EXPECT_EQ(loadAll(7), output);
}

}  // namespace

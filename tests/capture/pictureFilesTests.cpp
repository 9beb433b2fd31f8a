// The shared picture writers: files that the demo's own readers take back pixel for pixel,
// whichever row order the picture came in, and a file that is written whole or not at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demosystem/capture/pictureFiles.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "tests/support/tempFolder.h"

using namespace demosystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Three rows of two pixels, every sample different, so a row out of place or a channel swapped
// shows; rows of 6 bytes also make the BMP pad each row to 8.
constexpr unsigned width = 2;
constexpr unsigned height = 3;

Bytes samples(unsigned channels)
{
    Bytes pixels;
    for (unsigned i = 0; i < width * height * channels; ++i)
        pixels.push_back(static_cast<std::uint8_t>(10 + 7 * i));
    return pixels;
}

Bytes rowsReversed(const Bytes& pixels, unsigned channels)
{
    const std::size_t rowBytes = std::size_t(width) * channels;
    Bytes reversed;
    for (unsigned row = height; row-- > 0;)
        reversed.insert(reversed.end(), pixels.begin() + row * rowBytes, pixels.begin() + (row + 1) * rowBytes);
    return reversed;
}

}  // namespace

TEST(PictureFiles, TheDemosReadersTakeThemBackPixelForPixel)
{
    struct Case {
        const char* name;
        bool png;
        unsigned channels;
        bool bottomRowFirst;
    };
    // clang-format off
    const Case cases[] = {
        {"png.png",         true,  3, false},
        {"png-flipped.png", true,  3, true},
        {"png-alpha.png",   true,  4, false},
        {"bmp.bmp",         false, 3, false},
        {"bmp-flipped.bmp", false, 3, true},
    };
    // clang-format on
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes topFirst = samples(c.channels);
        const Bytes given = c.bottomRowFirst ? rowsReversed(topFirst, c.channels) : topFirst;
        const PictureRows picture{given.data(), width, height, c.channels, c.bottomRowFirst};
        const std::string path = folder.path() + "/" + c.name;
        std::string error;
        ASSERT_TRUE(writeWholeFile(path, c.png ? encodePng(picture) : encodeBmp(picture), error)) << error;

        const LogRecorder quiet;  // the loader's console lines
        ImageLoader loader;
        const bool read = loader.readImageFile(path.c_str(), 0);
        ASSERT_TRUE(read && loader.pixels);
        ASSERT_EQ(loader.width, width);
        ASSERT_EQ(loader.height, height);
        ASSERT_EQ(loader.bitsPerPixel, c.channels * 8);
        // The loader holds the bottom row first, as OpenGL takes it.
        EXPECT_EQ(Bytes(loader.pixels, loader.pixels + topFirst.size()), rowsReversed(topFirst, c.channels));
    }
}

TEST(PictureFiles, AFileIsWrittenWholeOrNotAtAll)
{
    const TempFolder folder;
    const Bytes bytes = {1, 2, 3};
    std::string error;

    const std::string path = folder.path() + "/whole.bin";
    ASSERT_TRUE(writeWholeFile(path, bytes, error)) << error;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), bytes);

    // A folder that cannot be opened, and a name already taken by a folder, which only the last
    // step (the rename) finds out.
    folder.write("taken/file", Bytes{});
    for (const char* name : {"no such folder/picture.png", "taken"}) {
        const std::string target = folder.path() + "/" + name;
        EXPECT_FALSE(writeWholeFile(target, bytes, error)) << name;
        EXPECT_EQ(error.rfind("cannot write " + target + ": ", 0), 0u) << error;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"taken", "whole.bin"})) << "nothing half-written is left";
}

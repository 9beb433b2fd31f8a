// The loader's recognition and its four readers, without OpenGL: console lines, fields, buffer
// layout, progress calls, why a read stopped, and what damaged or hostile files lead to; in the
// strict recognition and the wide one.
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "image/jpegErrors.h"
#include "tests/image/imageFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace demosystem;

// For the decoding libraries' own messages, which go to standard error by themselves.
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using Calls = std::vector<std::pair<float, int>>;

class ReaderTest : public testing::Test {
protected:
    // The log is static and outlives each test, so calls left by an earlier one would otherwise be
    // counted here.
    void SetUp() override { ProgressLog::calls.clear(); }

    // Reads the file as the loader would before an upload; the console lines land in output
    // (standard output) and errors (standard error).
    bool read(const std::string& path, int slot = 0)
    {
        LogRecorder recorder;
        const bool result = loader.readImageFile(path.c_str(), slot);
        output = recorder.text(LogStream::Out);
        errors = recorder.text(LogStream::Error);
        return result;
    }

    bool readWide(const std::string& path)
    {
        loader.recognition = PictureRecognition::Wide;
        return read(path);
    }

    Bytes buffer() const
    {
        // Rows lie in the buffer without padding and pixels take whole bytes, so 4 × 2 at 24 bits
        // is 24 bytes. A null buffer gives an empty result instead of being read.
        const std::size_t size = std::size_t(loader.width) * loader.height * (loader.bitsPerPixel / 8);
        return loader.pixels ? Bytes(loader.pixels, loader.pixels + size) : Bytes();
    }

    // Marks the fields as left by an earlier image, to see which ones a reader changes.
    void presetFields()
    {
        // No test picture is 11 wide or 13 high, so a reader that sets either field is noticed.
        // The pixel pointer is not preset and stays as the loader has it.
        loader.width = 11;
        loader.height = 13;
        loader.bitsPerPixel = 32;
    }

    void expectPresetFields() const
    {
        // A refused image must leave no buffer behind, even one allocated before the refusal.
        EXPECT_EQ(loader.pixels, nullptr);
        EXPECT_EQ(loader.width, 11u);
        EXPECT_EQ(loader.height, 13u);
        EXPECT_EQ(loader.bitsPerPixel, 32);
    }

    TempFolder folder;
    ImageLoader loader;
    std::string output;
    std::string errors;
};

// A 16 × 16 RGB picture, top row first: red on top, blue below, a grey stripe on the left.
Bytes testPicture(int components)
{
    Bytes pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The stripe wins over the top and bottom halves. At (10, 2) this gives 220, 30, 40,
            // and at (10, 13) it gives 20, 30, 200.
            const unsigned char rgb[3] = {static_cast<unsigned char>(x < 4   ? 128
                                                                     : y < 8 ? 220
                                                                             : 20),
                                          static_cast<unsigned char>(x < 4 ? 128 : 30),
                                          static_cast<unsigned char>(x < 4   ? 128
                                                                     : y < 8 ? 40
                                                                             : 200)};
            // The grey picture keeps only the red values, 128, 220 and 20, which is what the
            // greyscale case later expects in all three channels.
            if (components == 1)
                pixels.push_back(rgb[0]);
            else
                pixels.insert(pixels.end(), rgb, rgb + 3);
        }
    return pixels;
}

// The RGB pixel at (x, y) counted from the top of the picture, in a bottom-first buffer.
std::vector<int> pixelFromTop(const ImageLoader& loader, unsigned x, unsigned y)
{
    // Only for 24-bit buffers, with y below the height. In a 2 × 2 picture, (1, 0) lies at ((2 - 1
    // - 0) × 2 + 1) × 3 = 9, in the last buffer row.
    const unsigned char* p = loader.pixels + ((loader.height - 1 - y) * loader.width + x) * 3;
    return {p[0], p[1], p[2]};
}

void expectNear(const std::vector<int>& actual, const std::vector<int>& expected)
{
    // JPEG is lossy even at quality 100, so a channel may be off by up to 4. The loop runs over
    // expected, so actual must be at least as long.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 4) << "channel " << i;
}

// --- Recognition -------------------------------------------------------------------------

struct RecognitionCase {
    const char* name;
    Bytes (*bytes)();
    bool strict;  // recognised by the strict recognition
    bool wide;
    // A reader's first line where one ran; otherwise the line that says why none did, on
    // standard error in the strict recognition and on standard output in the wide one. FILE
    // stands for the path.
    const char* strictLine;
    const char* wideLine;
};

// Puts the 18 bytes that end a TGA file with a footer, 17 characters and a zero, behind a complete
// PNG. The file then fits both formats and only the order of the checks decides.
Bytes pngWithTgaFooter()
{
    Bytes bytes = pngFile(1, 1, {1, 2, 3});
    const char footer[18] = "TRUEVISION-XFILE.";
    bytes.insert(bytes.end(), footer, footer + sizeof footer);
    return bytes;
}

Bytes jpegWith(JpegMarker marker)
{
    JpegOptions options;
    options.marker = marker;
    return jpegFile(1, 1, {1, 2, 3}, options);
}

Bytes tgaWithoutFooter()
{
    TgaHeader header{1, 1, 24};
    header.footer = false;
    return tgaFile(header, {1, 2, 3});
}

const char* const jpegOnlyWide =
    "(imlo) not recognised: FILE is a JPEG without the JFIF marker, which only the wide recognition reads";
const char* const noPicture = "(imlo) not recognised: FILE is no BMP, JPEG, PNG or TGA file";

// clang-format off
const RecognitionCase recognitionCases[] = {
    {"bm_wins_over_everything_else",
     [] { return Bytes{'B', 'M', 0, 0, 0, 0, 'J', 'F', 'I', 'F'}; }, true, true,
     "(bmp) filesize: 0, width: 0, height: 0, bpp: 0", "(bmp) filesize: 0, width: 0, height: 0, bpp: 0"},
    {"png_wins_over_tga_footer", pngWithTgaFooter, true, true,
     "(png) width: 1, height: 1, bpp: 24", "(png) width: 1, height: 1, bpp: 24"},
    {"tga_by_footer", [] { return tgaFile({1, 1, 24}, {1, 2, 3}); }, true, true,
     "(tga) width: 1, height: 1, bpp: 24", "(tga) width: 1, height: 1, bpp: 24"},
    {"tga_without_footer", tgaWithoutFooter, false, true,
     "(imlo) not recognised: FILE is a TGA without the version 2 footer, which only the wide recognition reads",
     "(tga) width: 1, height: 1, bpp: 24"},
    {"tga_without_footer_cut_short", [] { Bytes b = tgaWithoutFooter(); b.pop_back(); return b; }, false, false,
     noPicture, noPicture},
    {"jpeg_with_exif_marker", [] { return jpegWith(JpegMarker::exif); }, false, true,
     jpegOnlyWide, "(jpeg) width: 1, height: 1"},
    {"jpeg_with_adobe_marker", [] { return jpegWith(JpegMarker::adobe); }, false, true,
     jpegOnlyWide, "(jpeg) width: 1, height: 1"},
    {"jpeg_without_marker", [] { return jpegWith(JpegMarker::none); }, false, true,
     jpegOnlyWide, "(jpeg) width: 1, height: 1"},
    {"empty_file", [] { return Bytes{}; }, false, false,
     "(imlo) not recognised: FILE is empty", "(imlo) not recognised: FILE is empty"},
    {"short_file_is_not_bmp", [] { return Bytes{'B'}; }, false, false, noPicture, noPicture},
    {"text", [] { const std::string t = "just some text, long enough for a TGA header\n";
                  return Bytes(t.begin(), t.end()); }, false, false, noPicture, noPicture},
};
// clang-format on

class Recognition : public ReaderTest, public testing::WithParamInterface<RecognitionCase> {};

std::string withPath(std::string line, const std::string& path)
{
    if (const std::size_t at = line.find("FILE"); at != std::string::npos) line.replace(at, 4, path);
    return line + "\n";
}

TEST_P(Recognition, ChoosesTheReaderByContentInOrderOrSaysWhyNone)
{
    const RecognitionCase& c = GetParam();
    const std::string path = folder.write("file.bin", c.bytes());
    const std::string strictLine = withPath(c.strictLine, path);
    EXPECT_EQ(read(path), c.strict);
    if (c.strict) {
        EXPECT_EQ(output.substr(0, strictLine.size()), strictLine);
        EXPECT_EQ(errors, "");
    } else {
        // The strict recognition's standard output stays as it always was: nothing.
        EXPECT_EQ(output, "");
        EXPECT_EQ(errors, strictLine);
    }

    const std::string wideLine = withPath(c.wideLine, path);
    EXPECT_EQ(readWide(path), c.wide);
    EXPECT_EQ(output.substr(0, wideLine.size()), wideLine);
    if (!c.wide) {
        EXPECT_EQ(output, wideLine);
    }
    EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(Files, Recognition, testing::ValuesIn(recognitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Paths that name no regular file. Each is only looked at: a read from the FIFO would wait for
// a writer for ever, one from the device would run on without end.
struct UnopenableCase {
    const char* name;
    std::string (*make)(const TempFolder& folder);  // the path; empty when it cannot be made
};

// clang-format off
const UnopenableCase unopenableCases[] = {
    {"missing", [](const TempFolder& f) { return f.path() + "/nothing.png"; }},
    {"directory", [](const TempFolder& f) { return f.path(); }},
    {"fifo", [](const TempFolder& f) {
         const std::string path = f.path() + "/pipe.png";
         return mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
     }},
    {"device", [](const TempFolder&) { return std::string("/dev/zero"); }},
};
// clang-format on

class Unopenable : public ReaderTest, public testing::WithParamInterface<UnopenableCase> {};

TEST_P(Unopenable, IsReportedAsNotOpenedAndNotRead)
{
    const std::string path = GetParam().make(folder);
    // An empty path means the case could not be set up, such as a FIFO that could not be made, so
    // the test fails here instead of trying that path.
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(read(path));
    // The message is the same whether the path is missing or names something other than a regular
    // file.
    EXPECT_EQ(output, "(imlo) sorry, couldnt open " + path + "!\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, Unopenable, testing::ValuesIn(unopenableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- BMP ---------------------------------------------------------------------------------

TEST_F(ReaderTest, BmpIsReadBottomRowFirstAsRgbWithProgressPerRow)
{
    Bytes data(24);
    // Gives every byte a value of its own: the high digit is the channel (1 blue, 2 green, 3 red)
    // and the low one the pixel, so pixel 5 is 15 25 35 in hex. Rows of 12 bytes need no padding.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(0x10 * (i % 3 + 1) + i / 3);
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.bmp", bmpFile({4, 2}, data)), 6));

    EXPECT_EQ(output, "(bmp) filesize: 78, width: 4, height: 2, bpp: 24\n");
    EXPECT_EQ(loader.width, 4u);
    EXPECT_EQ(loader.height, 2u);
    EXPECT_EQ(loader.bitsPerPixel, 24);
    Bytes expected;
    for (std::size_t i = 0; i < data.size(); i += 3)
        expected.insert(expected.end(), {data[i + 2], data[i + 1], data[i]});
    EXPECT_EQ(buffer(), expected);
    // Pins the swap to a plain number: the first stored pixel is 10 20 30 in hex as blue, green,
    // red, so red must come first.
    EXPECT_EQ(buffer()[0], 0x30);
    // A BMP row is reported by the share done before it, so two rows give 0 and 50 and 100 is
    // never sent. The slot passed to read comes back with each call.
    EXPECT_EQ(ProgressLog::calls, (Calls{{0.f, 6}, {50.f, 6}}));
}

TEST_F(ReaderTest, BmpOfWidthZeroSetsFieldsWithoutReadingOrProgress)
{
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.bmp", bmpFile({0, 5}, {}))));
    EXPECT_EQ(loader.width, 0u);
    EXPECT_EQ(loader.height, 5u);
    EXPECT_EQ(loader.bitsPerPixel, 24);
    // The picture has no bytes, yet it counts as loaded, so the pointer must differ from the null
    // of a refused one.
    EXPECT_NE(loader.pixels, nullptr);
    EXPECT_TRUE(ProgressLog::calls.empty());
}

// The first line shows the header's numbers as stored, sign included, and the second the reason. A
// height of -100000 counts as 100000 rows stored top first, while the most negative value has no
// positive 32-bit counterpart and is refused as a format.
struct RefusedBmpCase {
    const char* name;
    BmpHeader header;
    const char* lines;
};

// clang-format off
const RefusedBmpCase refusedBmpCases[] = {
    {"eight_bits", {4, 4, 8, 0},
     "(bmp) filesize: 54, width: 4, height: 4, bpp: 8\n"
     "(bmp) format not supported, bpp: 8, compression: 0\n"},
    {"bitfields", {4, 4, 24, 3},
     "(bmp) filesize: 54, width: 4, height: 4, bpp: 24\n"
     "(bmp) format not supported, bpp: 24, compression: 3\n"},
    {"negative_width", {-4, 4},
     "(bmp) filesize: 54, width: -4, height: 4, bpp: 24\n"
     "(bmp) format not supported, width: -4, height: 4\n"},
    {"huge", {100000, -100000},
     "(bmp) filesize: 54, width: 100000, height: -100000, bpp: 24\n"
     "(bmp) image too large: 100000 x 100000 pixels, not loaded\n"},
    {"most_negative_height", {1, INT32_MIN},
     "(bmp) filesize: 54, width: 1, height: -2147483648, bpp: 24\n"
     "(bmp) format not supported, width: 1, height: -2147483648\n"},
};
// clang-format on

class RefusedBmp : public ReaderTest, public testing::WithParamInterface<RefusedBmpCase> {};

TEST_P(RefusedBmp, SaysWhyAndChangesNoField)
{
    presetFields();
    // True although nothing is loaded, because the two letters at the start already settle which
    // reader is used.
    EXPECT_TRUE(read(folder.write("a.bmp", bmpFile(GetParam().header, {}))));
    EXPECT_EQ(output, GetParam().lines);
    expectPresetFields();
}

INSTANTIATE_TEST_SUITE_P(Headers, RefusedBmp, testing::ValuesIn(refusedBmpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of 3 pixels take 9 bytes and are padded to 12 in the file.
struct BmpLayoutCase {
    const char* name;
    std::int32_t height;
    std::uint32_t pixelOffset;
};

class BmpLayout : public ReaderTest, public testing::WithParamInterface<BmpLayoutCase> {};

TEST_P(BmpLayout, PaddedRowsFromTheHeaderOffsetComeOutBottomRowFirst)
{
    // Stored pixel (x, row) is B = 10 × row + x, G = 0x80, R = 0x90.
    const BmpLayoutCase& c = GetParam();
    const int rows = std::abs(c.height);
    Bytes data;
    for (int row = 0; row < rows; ++row) {
        // Blue alone tells the pixels apart: x = 2 in row 1 is 12, so a shifted or swapped row
        // shows at once.
        for (int x = 0; x < 3; ++x)
            data.insert(data.end(), {static_cast<unsigned char>(10 * row + x), 0x80, 0x90});
        // The padding value occurs in no pixel, so a reader that forgets to skip it puts 0xaa into
        // the buffer.
        data.insert(data.end(), {0xaa, 0xaa, 0xaa});
    }
    EXPECT_TRUE(read(folder.write("a.bmp", bmpFile({3, c.height, 24, 0, c.pixelOffset}, data))));

    Bytes expected;
    for (int bufferRow = 0; bufferRow < rows; ++bufferRow) {
        // A negative height means the top row is stored first, so the buffer's bottom row is the
        // last one stored: with 3 rows, buffer row 0 takes stored row 2, whose blues are 20, 21
        // and 22.
        const int storedRow = c.height < 0 ? rows - 1 - bufferRow : bufferRow;
        for (int x = 0; x < 3; ++x)
            expected.insert(expected.end(), {0x90, 0x80, static_cast<unsigned char>(10 * storedRow + x)});
    }
    // The field holds the number of rows without the sign: 3 for a height of -3.
    EXPECT_EQ(loader.height, unsigned(rows));
    EXPECT_EQ(buffer(), expected);
}

// The offset of 70 puts 16 filler bytes of 0xee between header and pixels, which would show up as
// colour if the reader started at 54.
INSTANTIATE_TEST_SUITE_P(Files, BmpLayout,
                         testing::Values(BmpLayoutCase{"bottom_up", 2, 54},
                                         BmpLayoutCase{"top_down_after_a_gap", -3, 70},
                                         BmpLayoutCase{"zero_offset_means_54", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, BmpShorterThanItsHeaderSaysReadsZerosAndStillReportsEveryRow)
{
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.bmp", bmpFile({4, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}))));
    Bytes expected(48, 0);
    const Bytes firstBytes = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 0, 14, 13};
    std::copy(firstBytes.begin(), firstBytes.end(), expected.begin());
    EXPECT_EQ(buffer(), expected);
    EXPECT_EQ(ProgressLog::calls, (Calls{{0.f, 0}, {25.f, 0}, {50.f, 0}, {75.f, 0}}));
    EXPECT_EQ(output, "(bmp) filesize: 68, width: 4, height: 4, bpp: 24\n");
    EXPECT_EQ(errors, "(bmp) file ends after 14 of its 48 pixel bytes; the rest are black\n");
}

// --- TGA ---------------------------------------------------------------------------------

TEST_F(ReaderTest, TgaSkipsTheIdFieldAndSwapsBgraToRgba)
{
    TgaHeader header{2, 2, 32};
    // The five filler bytes sit between header and pixels; without skipping them each colour would
    // be 0xee or shifted.
    header.idLength = 5;
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.tga", tgaFile(header, data)), 3));
    EXPECT_EQ(output, "(tga) width: 2, height: 2, bpp: 32\n");
    EXPECT_EQ(buffer(), (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
    // TGA reports the start and the end, not rows: the picture of one row further down gives the
    // same two calls.
    EXPECT_EQ(ProgressLog::calls, (Calls{{0.f, 3}, {100.f, 3}}));
}

TEST_F(ReaderTest, TgaSkipsTheColourMap)
{
    TgaHeader header{1, 1, 24};
    // Above 127, so an ID length taken as a signed byte would turn negative.
    header.idLength = 200;
    // 256 is stored as 00 01, so a reader that takes only the low byte would see no colour map. In
    // all, 200 + 768 = 968 bytes are skipped.
    header.colourMapLength = 256;
    header.colourMapEntryBits = 24;
    EXPECT_TRUE(read(folder.write("a.tga", tgaFile(header, {1, 2, 3}))));
    EXPECT_EQ(buffer(), (Bytes{3, 2, 1}));
}

TEST_F(ReaderTest, TgaBelow24BitsWarnsAndKeepsTheBytesAsRead)
{
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.tga", tgaFile({2, 1, 16}, {1, 2, 3, 4}))));
    EXPECT_EQ(output,
              "(tga) width: 2, height: 1, bpp: 16\n"
              "(tga) WARNING: tga-loading for BPP < 24 not implemented!\n");
    EXPECT_EQ(loader.bitsPerPixel, 16);
    // The two bytes of each pixel stay in file order, as the swap of blue and red applies from 24
    // bits up.
    EXPECT_EQ(Bytes(loader.pixels, loader.pixels + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(ProgressLog::calls, (Calls{{0.f, 0}, {100.f, 0}}));
}

// A 2 × 2 picture whose pixels are stored as 1, 2, 3, 4 (grey values), from each of the four
// origins that descriptor bits 4 (right to left) and 5 (top row first) name; the buffer holds
// the bottom row first, left to right.
struct TgaOriginCase {
    const char* name;
    std::uint8_t descriptor;
    Bytes buffer;
};

// clang-format off
const TgaOriginCase tgaOriginCases[] = {
    {"bottom_left", 0x00, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
    {"bottom_right", 0x10, {2, 2, 2, 1, 1, 1, 4, 4, 4, 3, 3, 3}},
    {"top_left", 0x20, {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}},
    {"top_right", 0x30, {4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}},
};
// clang-format on

class TgaOrigins : public ReaderTest, public testing::WithParamInterface<TgaOriginCase> {};

TEST_P(TgaOrigins, ComeOutBottomRowFirstLeftToRight)
{
    TgaHeader header{2, 2, 24};
    header.descriptor = GetParam().descriptor;
    // The stored bytes are the same in each case and only the descriptor differs. From the bottom
    // right, the first stored row 1, 2 runs leftwards along the bottom, so the buffer starts 2, 1.
    EXPECT_TRUE(read(folder.write("a.tga", tgaFile(header, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}))));
    EXPECT_EQ(buffer(), GetParam().buffer);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, TgaOrigins, testing::ValuesIn(tgaOriginCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, TgaRunLengthPacketsAreDecodedAcrossRows)
{
    TgaHeader header{3, 2, 24};
    // Type 10 is true colour in packets. A set top bit marks a run, and the low seven bits hold
    // the count less one: 0x83 repeats one pixel 4 times, 0x01 announces 2 raw pixels. Together
    // they fill the 6 pixels of this picture.
    header.imageType = 10;
    // A run of 4 pixels over the row end, then 2 raw pixels.
    const Bytes data = {0x83, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(read(folder.write("a.tga", tgaFile(header, data))));
    EXPECT_EQ(buffer(), (Bytes{30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 3, 2, 1, 6, 5, 4}));
}

TEST_F(ReaderTest, TgaShorterThanItsHeaderSaysReadsZeros)
{
    // 4 × 4 pixels need 48 bytes; the file holds 4 pixel bytes and the 26-byte footer, which is
    // read as pixel data like anything else after the header.
    const Bytes file = tgaFile({4, 4, 24}, {1, 2, 3, 4});
    EXPECT_TRUE(read(folder.write("a.tga", file)));
    Bytes expected(file.begin() + 18, file.end());
    expected.resize(48, 0);
    for (std::size_t i = 0; i < expected.size(); i += 3)
        std::swap(expected[i], expected[i + 2]);
    EXPECT_EQ(buffer(), expected);
    EXPECT_EQ(Bytes(expected.end() - 18, expected.end()), Bytes(18, 0));
    EXPECT_EQ(errors, "(tga) file ends after 10 of its 16 pixels; the rest are black\n");
}

// What only the wide recognition reads of TGA, and what it refuses with a line: each file with
// its footer, but for the one written as ImageMagick writes run-length files.
struct WideTgaCase {
    const char* name;
    TgaHeader header;
    Bytes data;
    const char* lines;
    Bytes buffer;  // empty: no pixels
};

TgaHeader tgaOfType(TgaHeader header, std::uint8_t imageType, std::uint8_t descriptor = 0, bool footer = true)
{
    header.imageType = imageType;
    header.descriptor = descriptor;
    header.footer = footer;
    return header;
}

// A 3 × 1 colour-mapped picture of 8-bit indices into a map of two entries.
TgaHeader colourMapped(std::uint8_t imageType, std::uint8_t entryBits, Bytes map)
{
    TgaHeader header = tgaOfType({3, 1, 8}, imageType);
    header.colourMapLength = 2;
    header.colourMapEntryBits = entryBits;
    header.colourMap = std::move(map);
    return header;
}

// clang-format off
const WideTgaCase wideTgaCases[] = {
    {"grey", tgaOfType({2, 1, 8}, 3), {10, 20}, "(tga) width: 2, height: 1, bpp: 24 (8 in the file)\n",
     {10, 10, 10, 20, 20, 20}},
    {"grey_with_alpha", tgaOfType({1, 1, 16}, 3), {10, 99}, "(tga) width: 1, height: 1, bpp: 32 (16 in the file)\n",
     {10, 10, 10, 99}},
    {"grey_run_length", tgaOfType({3, 1, 8}, 11), {0x82, 7}, "(tga) width: 3, height: 1, bpp: 24 (8 in the file)\n",
     Bytes(9, 7)},
    // Top row first, no footer: (1, 2, 3) twice above (4, 5, 6) twice, as B, G, R.
    {"run_length_top_first_without_footer", tgaOfType({2, 2, 24}, 10, 0x20, false),
     {0x81, 1, 2, 3, 0x81, 4, 5, 6}, "(tga) width: 2, height: 2, bpp: 24\n",
     {6, 5, 4, 6, 5, 4, 3, 2, 1, 3, 2, 1}},
    // Entries stored B, G, R: (1, 2, 3), (4, 5, 6); an index past them is black.
    {"colour_mapped", colourMapped(1, 24, {1, 2, 3, 4, 5, 6}), {1, 0, 7},
     "(tga) width: 3, height: 1, bpp: 24 (8 in the file)\n", {6, 5, 4, 3, 2, 1, 0, 0, 0}},
    {"colour_mapped_run_length_with_alpha", colourMapped(9, 32, {1, 2, 3, 4, 5, 6, 7, 8}), {0x82, 1},
     "(tga) width: 3, height: 1, bpp: 32 (8 in the file)\n", {7, 6, 5, 8, 7, 6, 5, 8, 7, 6, 5, 8}},
    {"colour_map_of_16_bits", colourMapped(1, 16, {1, 2, 3, 4}), {1, 0, 1},
     "(tga) width: 3, height: 1, bpp: 8\n"
     "(tga) image type 1, 8 bits a pixel: only 8-bit indices into a map of 24 or 32 bits are read\n", {}},
    {"sixteen_bits", tgaOfType({1, 1, 16}, 2), {1, 2},
     "(tga) width: 1, height: 1, bpp: 16\n"
     "(tga) image type 2, 16 bits a pixel: true-colour pixels of this depth are not read\n", {}},
};
// clang-format on

class WideTga : public ReaderTest, public testing::WithParamInterface<WideTgaCase> {};

TEST_P(WideTga, ReadsGreyColourMappedAndFooterlessFilesAndSaysWhatItRefuses)
{
    const WideTgaCase& c = GetParam();
    EXPECT_TRUE(readWide(folder.write("a.tga", tgaFile(c.header, c.data))));
    EXPECT_EQ(output, c.lines);
    EXPECT_EQ(buffer(), c.buffer);
}

INSTANTIATE_TEST_SUITE_P(Files, WideTga, testing::ValuesIn(wideTgaCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedTgaCase {
    const char* name;
    TgaHeader header;
    const char* refusal;
};

// clang-format off
const RefusedTgaCase refusedTgaCases[] = {
    {"too_large", {65535, 65535, 255}, "(tga) image too large: 65535 x 65535 pixels, not loaded\n"},
    {"run_length_larger_than_file", {4096, 4096, 32, 10},
     "(tga) image of 4096 x 4096 pixels larger than its file can hold, not loaded\n"},
};
// clang-format on

class RefusedTga : public ReaderTest, public testing::WithParamInterface<RefusedTgaCase> {};

TEST_P(RefusedTga, SaysWhyAndChangesNoField)
{
    const RefusedTgaCase& c = GetParam();
    presetFields();
    // The content hardly matters, only its amount: a packet of 5 bytes yields at most 128 pixels
    // of 32 bits, so 64 bytes and the footer fall far short of 4096 × 4096.
    EXPECT_TRUE(read(folder.write("a.tga", tgaFile(c.header, Bytes(64, 0x81)))));
    // Only the end is compared, because the line with width, height and bits comes before the
    // refusal.
    EXPECT_EQ(output.substr(output.size() - std::strlen(c.refusal)), c.refusal);
    expectPresetFields();
}

INSTANTIATE_TEST_SUITE_P(Headers, RefusedTga, testing::ValuesIn(refusedTgaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- JPEG --------------------------------------------------------------------------------

TEST_F(ReaderTest, JpegTopRowLandsInTheLastBufferRowWithProgressPerRow)
{
    // A red row above a blue one, both pixels of a row alike, so a flipped picture is off by far
    // more than the tolerance.
    const Bytes pixels = {250, 10, 10, 250, 10, 10, 10, 10, 250, 10, 10, 250};
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.jpg", jpegFile(2, 2, pixels)), 4));
    EXPECT_EQ(output, "(jpeg) width: 2, height: 2\n");
    EXPECT_EQ(loader.bitsPerPixel, 24);
    expectNear(pixelFromTop(loader, 1, 0), {250, 10, 10});
    expectNear(pixelFromTop(loader, 0, 1), {10, 10, 250});
    // JPEG reports after each row, so two rows give 50 and 100, where BMP gives 0 and 50.
    EXPECT_EQ(ProgressLog::calls, (Calls{{50.f, 4}, {100.f, 4}}));
}

struct JpegKindCase {
    const char* name;
    JpegOptions options;
};

class JpegKinds : public ReaderTest, public testing::WithParamInterface<JpegKindCase> {};

TEST_P(JpegKinds, DecodeToRgb)
{
    const JpegOptions& options = GetParam().options;
    EXPECT_TRUE(read(folder.write("a.jpg", jpegFile(16, 16, testPicture(options.components), options))));
    EXPECT_EQ(loader.width, 16u);
    // A greyscale file also comes out as 24 bits, its one value repeated in red, green and blue.
    EXPECT_EQ(loader.bitsPerPixel, 24);
    const bool grey = options.components == 1;
    // The three points lie in the stripe, the upper half and the lower half, away from the edge at
    // row 8.
    expectNear(pixelFromTop(loader, 0, 0), {128, 128, 128});
    expectNear(pixelFromTop(loader, 10, 2), grey ? std::vector<int>{220, 220, 220} : std::vector<int>{220, 30, 40});
    expectNear(pixelFromTop(loader, 10, 13), grey ? std::vector<int>{20, 20, 20} : std::vector<int>{20, 30, 200});
}

INSTANTIATE_TEST_SUITE_P(Files, JpegKinds,
                         testing::Values(JpegKindCase{"baseline", {3, false}}, JpegKindCase{"progressive", {3, true}},
                                         JpegKindCase{"greyscale", {1, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same 2 × 1 picture, a dark orange and a light blue pixel, stored as inks: a file that
// names no colour space of its own holds plain ink coverage (255 is full ink), and Adobe's
// writers store the inverse (255 is no ink) and say so in their APP14 marker.
struct JpegInksCase {
    const char* name;
    JpegInks inks;
};

class JpegInksRead : public ReaderTest, public testing::WithParamInterface<JpegInksCase> {};

TEST_P(JpegInksRead, BecomeRgb)
{
    // Cyan, magenta, yellow, black as ink coverage.
    const Bytes coverage = {0, 100, 255, 60, 200, 60, 0, 0};
    Bytes stored = coverage;
    // Both Adobe kinds take inverted inks. For YCCK, libjpeg converts these same CMYK values while
    // it writes, so the input needs no other change.
    if (GetParam().inks != JpegInks::plainCmyk)
        for (unsigned char& ink : stored)
            ink = static_cast<unsigned char>(255 - ink);
    JpegOptions options{4};
    options.inks = GetParam().inks;
    EXPECT_TRUE(read(folder.write("a.jpg", jpegFile(2, 1, stored, options))));
    EXPECT_EQ(output, "(jpeg) width: 2, height: 1\n");
    EXPECT_EQ(loader.bitsPerPixel, 24);
    // Stops here if nothing was loaded, since pixelFromTop would read through the null pointer.
    ASSERT_NE(loader.pixels, nullptr);
    // Each channel keeps what its ink and the black leave of white: 195 × 155 / 255 is 119.
    expectNear(pixelFromTop(loader, 0, 0), {195, 119, 0});
    // This pixel has no black, so each channel is just 255 less its ink: 255 - 200, 255 - 60 and
    // 255 - 0.
    expectNear(pixelFromTop(loader, 1, 0), {55, 195, 255});
}

INSTANTIATE_TEST_SUITE_P(Files, JpegInksRead,
                         testing::Values(JpegInksCase{"adobe_cmyk", JpegInks::adobeCmyk},
                                         JpegInksCase{"plain_cmyk", JpegInks::plainCmyk},
                                         JpegInksCase{"adobe_ycck", JpegInks::adobeYcck}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, JpegWhoseFrameIsTooLargeIsRefusedBeforeDecodingAndChangesNoField)
{
    // Progressive, because libjpeg has to hold the coefficients of the whole picture for such a
    // file. The size must therefore be refused before decompression starts, not merely before the
    // pixel buffer is made.
    Bytes bytes = jpegFile(16, 16, testPicture(3), {3, true});
    // 60000 is still below libjpeg's own limit of 65500 a side, so the refusal has to come from
    // the loader.
    setJpegFrameSize(bytes, 60000, 60000);
    presetFields();
    CaptureStderr();
    EXPECT_TRUE(read(folder.write("a.jpg", bytes)));
    GetCapturedStderr();
    EXPECT_EQ(output,
              "(jpeg) width: 60000, height: 60000\n"
              "(jpeg) image too large: 60000 x 60000 pixels, not loaded\n");
    expectPresetFields();
}

// A JPEG cut inside its scan, after the first rows' data.
Bytes jpegCutWithinItsScan()
{
    Bytes bytes = jpegFile(16, 16, testPicture(3));
    std::size_t scan = 0;
    while (scan + 1 < bytes.size() && !(bytes[scan] == 0xff && bytes[scan + 1] == 0xda))
        ++scan;
    bytes.resize(scan + (bytes.size() - scan) / 2);
    return bytes;
}

TEST_F(ReaderTest, TruncatedJpegStillGivesAWholeImage)
{
    const Bytes bytes = jpegCutWithinItsScan();
    CaptureStderr();
    EXPECT_TRUE(read(folder.write("a.jpg", bytes)));
    EXPECT_NE(GetCapturedStderr(), "");
    ASSERT_NE(loader.pixels, nullptr);
    expectNear(pixelFromTop(loader, 0, 0), {128, 128, 128});
}

// A JFIF file that ends before its frame header: libjpeg finds no image, a fatal error.
Bytes jpegWithoutImage()
{
    Bytes bytes = jpegFile(8, 8, Bytes(8 * 8 * 3, 50));
    // Two bytes of start marker and 18 of JFIF segment, so the file is still recognised as JPEG
    // but holds nothing more.
    bytes.resize(20);
    return bytes;
}

TEST_F(ReaderTest, FatalJpegErrorEndsTheProcessWithStatusOne)
{
    const std::string path = folder.write("a.jpg", jpegWithoutImage());
    // The death test runs the call in a child process and matches the text against its standard
    // error, so the exit does not end the test run.
    EXPECT_EXIT(loader.readImageFile(path.c_str(), 0), testing::ExitedWithCode(1), "contains no image");
}

TEST_F(ReaderTest, FatalJpegErrorReturnsWhenTheFuzzingSeamIsSet)
{
    const std::string path = folder.write("a.jpg", jpegWithoutImage());
    jpegFatalErrorsReturn = true;
    CaptureStderr();
    const bool recognised = read(path);
    const std::string errors = GetCapturedStderr();
    // Set back before any expectation is checked. The flag is global, and left on it would keep
    // later fatal errors from ending the process.
    jpegFatalErrorsReturn = false;
    EXPECT_TRUE(recognised);
    EXPECT_NE(errors.find("contains no image"), std::string::npos);
    // The return value tells only that the file was taken for a JPEG; the null pointer shows that
    // no image came of it.
    EXPECT_EQ(loader.pixels, nullptr);
}

// --- PNG ---------------------------------------------------------------------------------

TEST_F(ReaderTest, PngFirstRowLandsInTheLastBufferRowWithProgressPerRow)
{
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("a.png", pngFile(3, 2, rows)), 2));
    EXPECT_EQ(output, "(png) width: 3, height: 2, bpp: 24\n");
    EXPECT_EQ(loader.bitsPerPixel, 24);
    // PNG stores red first, so only the rows change places and the bytes within each stay in
    // order.
    EXPECT_EQ(buffer(), (Bytes{11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ProgressLog::calls, (Calls{{50.f, 2}, {100.f, 2}}));
}

struct PngKindCase {
    const char* name;
    PngOptions options;
    Bytes row;        // one pixel as stored
    int consoleBits;  // the strict line's: the depth the file stores
    int bitsPerPixel;
    Bytes pixel;   // as the buffer holds it
    int wideBits;  // the wide recognition's, which its line gives
    Bytes widePixel;
};

// clang-format off
const PngKindCase pngKindCases[] = {
    {"palette", {3, 8, false, {9, 8, 7, 40, 50, 60}}, {1}, 8, 24, {40, 50, 60}, 24, {40, 50, 60}},
    {"palette_with_transparency", {3, 8, false, {9, 8, 7, 40, 50, 60}, {255, 77}}, {1}, 8, 32, {40, 50, 60, 77},
     32, {40, 50, 60, 77}},
    {"palette_of_two_bits", {3, 2, false, {9, 8, 7, 40, 50, 60}}, {0x40}, 2, 24, {40, 50, 60}, 24, {40, 50, 60}},
    {"rgb_16", {2, 16}, {1, 2, 3, 4, 5, 6}, 48, 24, {1, 3, 5}, 24, {1, 3, 5}},
    {"rgb_with_transparent_colour", {2, 8, false, {}, {}, {1, 2, 3}}, {1, 2, 3}, 24, 24, {1, 2, 3}, 32, {1, 2, 3, 0}},
    {"rgba_16", {6, 16}, {1, 2, 3, 4, 5, 6, 7, 8}, 64, 32, {1, 3, 5, 7}, 32, {1, 3, 5, 7}},
    {"rgba_8", {6, 8}, {1, 2, 3, 4}, 32, 32, {1, 2, 3, 4}, 32, {1, 2, 3, 4}},
    {"grey_8", {0, 8}, {99}, 8, 8, {99}, 24, {99, 99, 99}},
    {"grey_16", {0, 16}, {99, 1}, 16, 8, {99}, 24, {99, 99, 99}},
    {"grey_of_one_bit", {0, 1}, {0x80}, 1, 1, {0x80}, 24, {255, 255, 255}},
    {"grey_with_transparent_colour", {0, 8, false, {}, {}, {99}}, {99}, 8, 8, {99}, 32, {99, 99, 99, 0}},
    {"grey_alpha_8", {4, 8}, {99, 7}, 16, 16, {99, 7}, 32, {99, 99, 99, 7}},
};
// clang-format on

class PngKinds : public ReaderTest, public testing::WithParamInterface<PngKindCase> {};

TEST_P(PngKinds, ExpandPalettesAndStripSixteenBitsAndInTheWideRecognitionAreRgb)
{
    const PngKindCase& c = GetParam();
    const std::string path = folder.write("a.png", pngFile(1, 1, c.row, c.options));
    EXPECT_TRUE(read(path));
    EXPECT_EQ(output, "(png) width: 1, height: 1, bpp: " + std::to_string(c.consoleBits) + "\n");
    EXPECT_EQ(errors, c.bitsPerPixel == 24 || c.bitsPerPixel == 32
                          ? ""
                          : "(png) grey pixels get no image; the wide recognition reads them as RGB\n");
    EXPECT_EQ(loader.bitsPerPixel, c.bitsPerPixel);
    ASSERT_NE(loader.pixels, nullptr);
    EXPECT_EQ(Bytes(loader.pixels, loader.pixels + c.pixel.size()), c.pixel);

    EXPECT_TRUE(readWide(path));
    const std::string inTheFile =
        c.wideBits == c.consoleBits ? "" : " (" + std::to_string(c.consoleBits) + " in the file)";
    EXPECT_EQ(output, "(png) width: 1, height: 1, bpp: " + std::to_string(c.wideBits) + inTheFile + "\n");
    EXPECT_EQ(loader.bitsPerPixel, c.wideBits);
    EXPECT_EQ(buffer(), c.widePixel);
}

INSTANTIATE_TEST_SUITE_P(Files, PngKinds, testing::ValuesIn(pngKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, InterlacedPngGivesTheSamePictureAsAPlainOne)
{
    Bytes rows;
    // Neighbouring pixels differ, so a row or column put in the wrong place by an interlace pass
    // is seen. Neither 9 nor 7 is a multiple of 8, which gives the passes uneven rows.
    for (int i = 0; i < 9 * 7 * 3; ++i)
        rows.push_back(static_cast<unsigned char>(i * 7));
    EXPECT_TRUE(read(folder.write("plain.png", pngFile(9, 7, rows))));
    // A copy, because the same loader reads the second file next.
    const Bytes plain = buffer();
    PngOptions interlaced;
    interlaced.interlaced = true;
    // Set only now, so the log holds the calls of the interlaced file alone.
    loader.progressCallback = ProgressLog::record;
    EXPECT_TRUE(read(folder.write("interlaced.png", pngFile(9, 7, rows, interlaced))));
    EXPECT_EQ(buffer(), plain);
    ASSERT_FALSE(ProgressLog::calls.empty());
    // Only the end is fixed here: however many calls the passes lead to, the last must say 100.
    EXPECT_EQ(ProgressLog::calls.back().first, 100.f);
}

TEST_F(ReaderTest, PngWithDamagedHeaderLeavesTheFieldsOfThePreviousImage)
{
    Bytes bytes = pngFile(2, 2, Bytes(12, 5));
    // Eight bytes of signature, eight of length and type, then the lowest byte of the width at 19:
    // the width turns from 2 into 3.
    bytes[8 + 8 + 3] ^= 0x01;  // the header chunk's width: its CRC no longer matches
    presetFields();
    CaptureStderr();
    EXPECT_TRUE(read(folder.write("a.png", bytes)));
    EXPECT_NE(GetCapturedStderr().find("IHDR"), std::string::npos);
    // libpng gives up while reading the header, before the loader has a size to print.
    EXPECT_EQ(output, "");
    expectPresetFields();
}

TEST_F(ReaderTest, PngWhoseRowsBreakOffKeepsTheRowsReadSoFar)
{
    // Noise compresses badly, so the image data spans several IDAT chunks and the cut leaves
    // whole chunks before it.
    constexpr int side = 128;
    constexpr std::size_t rowBytes = side * 3;
    Bytes rows;
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < side * rowBytes; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Only the top byte
        // is used, because the low bits of such a sequence repeat after a few steps.
        noise = noise * 1664525u + 1013904223u;
        rows.push_back(static_cast<unsigned char>(noise >> 24));
    }
    Bytes bytes = pngFile(side, side, rows);
    // Half the file is gone, but the header and the first rows are intact, so the error comes in
    // the middle of the image data.
    bytes.resize(bytes.size() / 2);
    CaptureStderr();
    EXPECT_TRUE(read(folder.write("a.png", bytes)));
    EXPECT_NE(GetCapturedStderr(), "");
    ASSERT_NE(loader.pixels, nullptr);
    const Bytes image = buffer();
    // The file's first row is the buffer's last; rows never delivered are zero.
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + rowBytes, image.end() - rowBytes));
    // The buffer's first row is the file's last, which lies behind the cut. Zeros there show that
    // the buffer was cleared and not left with stale memory.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + rowBytes), Bytes(rowBytes, 0));
}

// The two sizes are stopped at different points. A side of 20000 fails inside libpng while it
// reads the header, so no console line appears; 16000 gets past that, is printed, and is then
// refused because a tiny file cannot hold its 768,000,000 bytes of pixels.
struct HugePngCase {
    const char* name;
    std::uint32_t side;
    const char* expectedOutput;
    const char* expectedError;
};

// clang-format off
const HugePngCase hugePngCases[] = {
    {"past_the_user_limits", 20000, "", "exceeds user limit"},
    {"larger_than_its_file", 16000,
     "(png) width: 16000, height: 16000, bpp: 24\n"
     "(png) image of 16000 x 16000 pixels larger than its file can hold, not loaded\n",
     ""},
};
// clang-format on

class HugePng : public ReaderTest, public testing::WithParamInterface<HugePngCase> {};

TEST_P(HugePng, IsRefusedWithoutAllocatingAndChangesNoField)
{
    const HugePngCase& c = GetParam();
    Bytes bytes = pngFile(4, 4, Bytes(48, 9));
    // The CRC is recomputed with the size, so the header is accepted as undamaged and only the
    // size can be the reason for the refusal.
    setPngSize(bytes, c.side, c.side);
    presetFields();
    CaptureStderr();
    EXPECT_TRUE(read(folder.write("a.png", bytes)));
    // An empty expectedError is found at position 0, so this says nothing for the case that
    // expects no message.
    EXPECT_NE(GetCapturedStderr().find(c.expectedError), std::string::npos);
    EXPECT_EQ(output, c.expectedOutput);
    expectPresetFields();
}

INSTANTIATE_TEST_SUITE_P(Files, HugePng, testing::ValuesIn(hugePngCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Why a read stopped -----------------------------------------------------------------

Bytes noisePng(int side)
{
    // Noise compresses badly, so the image data spans several IDAT chunks.
    Bytes rows;
    std::uint32_t noise = 1;
    for (int i = 0; i < side * side * 3; ++i) {
        noise = noise * 1664525u + 1013904223u;
        rows.push_back(static_cast<unsigned char>(noise >> 24));
    }
    return pngFile(side, side, rows);
}

Bytes firstHalf(Bytes bytes)
{
    bytes.resize(bytes.size() / 2);
    return bytes;
}

struct StopCase {
    const char* name;
    Bytes (*file)();  // null: no file at all
    PictureRecognition recognition;
    ReadStop stop;
};

// clang-format off
const StopCase stopCases[] = {
    {"whole_bmp", [] { return bmpFile({1, 1}, {1, 2, 3, 0}); }, PictureRecognition::Strict, ReadStop::Whole},
    {"bmp_cut_short", [] { return bmpFile({4, 4}, {1, 2, 3}); }, PictureRecognition::Strict, ReadStop::CutShort},
    {"bmp_of_8_bits", [] { return bmpFile({4, 4, 8}, {}); }, PictureRecognition::Strict, ReadStop::Refused},
    {"tga_cut_short_without_footer", [] { TgaHeader h{2, 2, 24, 10}; h.footer = false; return tgaFile(h, {0x83}); },
     PictureRecognition::Wide, ReadStop::CutShort},
    {"grey_png_whole_without_an_image", [] { return pngFile(1, 1, {9}, {0, 8}); }, PictureRecognition::Strict,
     ReadStop::Whole},
    {"png_with_damaged_header", [] { Bytes b = pngFile(2, 2, Bytes(12, 5)); b[19] ^= 1; return b; },
     PictureRecognition::Strict, ReadStop::Damaged},
    {"png_cut_within_its_rows", [] { return firstHalf(noisePng(128)); }, PictureRecognition::Strict,
     ReadStop::CutShort},
    {"jpeg_cut_within_its_scan", jpegCutWithinItsScan, PictureRecognition::Strict, ReadStop::CutShort},
    // Fatal to libjpeg, which in the strict recognition ends the process.
    {"jpeg_without_image_in_the_wide_recognition", jpegWithoutImage, PictureRecognition::Wide, ReadStop::Damaged},
    {"text", [] { return Bytes{'t', 'e', 'x', 't'}; }, PictureRecognition::Wide, ReadStop::NotRecognised},
    {"missing", nullptr, PictureRecognition::Strict, ReadStop::NotOpened},
};
// clang-format on

class Stops : public ReaderTest, public testing::WithParamInterface<StopCase> {};

TEST_P(Stops, SayWhyTheReadEndedAndKeepPixelsOnlyWhereARowWasRead)
{
    const StopCase& c = GetParam();
    const std::string path = c.file ? folder.write("file", c.file()) : folder.path() + "/missing";
    DecodedImage image;
    CaptureStderr();
    const ReadStop stop = [&] {
        LogRecorder quiet;
        return decodeImageFile(path.c_str(), {c.recognition}, image);
    }();
    GetCapturedStderr();
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(image.pixels != nullptr, stop == ReadStop::Whole || stop == ReadStop::CutShort);
}

INSTANTIATE_TEST_SUITE_P(Files, Stops, testing::ValuesIn(stopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Any reader --------------------------------------------------------------------------

TEST_F(ReaderTest, RandomBytesBehindEachSignatureNeverCrash)
{
    // The fixed seed gives the same files on every run with the same C library, so a failure can
    // be repeated.
    std::srand(7);
    // Only BMP and PNG are tried: a fatal JPEG error would end the whole process unless
    // jpegFatalErrorsReturn is set.
    const Bytes signatures[] = {{'B', 'M'}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}};
    for (const Bytes& signature : signatures)
        for (int round = 0; round < 50; ++round) {
            Bytes bytes = signature;
            // Between 0 and 299 bytes, so some files end inside the header and others reach into
            // the pixel data.
            const int length = std::rand() % 300;
            for (int i = 0; i < length; ++i)
                bytes.push_back(static_cast<unsigned char>(std::rand()));
            CaptureStderr();
            // The signature alone makes this true. What was loaded is not checked, and the one
            // loader goes through all 100 files, so each read starts from what the one before
            // left.
            EXPECT_TRUE(read(folder.write("random.bin", bytes)));
            GetCapturedStderr();
        }
}

}  // namespace

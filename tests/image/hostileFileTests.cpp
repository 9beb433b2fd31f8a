// Hostile picture files cost next to nothing: whatever its header claims, a file of at most
// 4 KiB costs at most 64 MiB of peak memory and 100 ms of processor time, both in imgcheck and
// in a loadTexture on real OpenGL (texture_cost), and a refused header defines no texture.
// Each file runs in processes of its own (imgcheck under run_cost, texture_cost), so a load
// that would take gigabytes shows as such instead of passing unnoticed inside a big test
// process. One row per crafted header.
#include "tests/image/imageFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t maxFileBytes = 4096;
constexpr long maxPeakGrowthKiB = 64 * 1024;
constexpr long maxProcessorMicroseconds = 100 * 1000;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ProgramRun run(const TempFolder& folder, std::vector<std::string> arguments)
{
    const std::string outPath = folder.path() + "/stdout";
    const std::string errPath = folder.path() + "/stderr";
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

// The figures of the "cost" line that run_cost and texture_cost write last on standard error:
// peak memory in KiB and processor time in microseconds, then texture_cost's texture size.
std::vector<long> costFigures(const ProgramRun& run)
{
    std::istringstream line(run.err.substr(std::min(run.err.size(), run.err.rfind("cost ") + 5)));
    std::vector<long> figures;
    for (long figure; line >> figure;)
        figures.push_back(figure);
    return figures;
}

std::string lastLine(std::string text)
{
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);  // from the start when there is one line
}

// --- Crafted files -----------------------------------------------------------------------

// The bytes grown with zeros to 4 KiB, the largest file of the table, ahead of the tail bytes
// (a TGA's footer): a file that may claim the most.
Bytes filledTo4KiB(Bytes bytes, std::size_t tailBytes = 0)
{
    bytes.insert(bytes.end() - static_cast<long>(tailBytes), maxFileBytes - bytes.size(), 0);
    return bytes;
}

constexpr std::size_t tgaFooterBytes = 26;

Bytes tgaRunLengthOf4KiB()
{
    // Run packets of 128 pixels each, as many as 4 KiB holds.
    TgaHeader header{1024, 1024, 32, 10};
    Bytes runs;
    while (runs.size() + 5 <= maxFileBytes - 18 - tgaFooterBytes)
        runs.insert(runs.end(), {0xff, 10, 20, 30, 40});
    return filledTo4KiB(tgaFile(header, runs), tgaFooterBytes);
}

Bytes jpegClaiming(std::uint16_t width, std::uint16_t height, bool progressive = false)
{
    Bytes bytes = jpegFile(16, 16, Bytes(16 * 16 * 3, 90), {3, progressive});
    setJpegFrameSize(bytes, width, height);
    return bytes;
}

// A progressive greyscale file whose scans are repeated until it fills 4 KiB: each scan walks
// every block of the picture again.
Bytes jpegOfManyScans(std::uint16_t side)
{
    Bytes bytes = jpegFile(16, 16, Bytes(16 * 16, 90), {1, true});
    std::size_t lastScan = 0;
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xda) lastScan = i;
    // The last scan up to the end-of-image marker, again and again before that marker.
    const Bytes scan(bytes.begin() + static_cast<long>(lastScan), bytes.end() - 2);
    while (bytes.size() + scan.size() <= maxFileBytes)
        bytes.insert(bytes.end() - 2, scan.begin(), scan.end());
    setJpegFrameSize(bytes, side, side);
    return bytes;
}

Bytes pngClaiming(std::uint32_t width, std::uint32_t height, const PngOptions& options = {})
{
    Bytes bytes = pngFile(1, 1, Bytes(8, 7), options);
    setPngSize(bytes, width, height);
    return bytes;
}

Bytes pngPaletteClaiming(std::uint32_t width, std::uint32_t height)
{
    PngOptions palette{3, 1, false, {0, 0, 0, 255, 255, 255}, {255, 0}};
    return pngClaiming(width, height, palette);
}

struct HostileCase {
    const char* name;
    Bytes (*file)();
    // imgcheck's last console line; FILE stands for the file's path.
    const char* lastLine;
    // Level 0 of the texture after loadTexture: 0 × 0 when no image was defined, -1 × -1 when
    // the load ended the process (a fatal JPEG error, as the demo has it).
    int textureWidth;
    int textureHeight;
};

constexpr std::int32_t int32Max = 0x7fffffff;

// clang-format off
const HostileCase hostileCases[] = {
    // BMP: a 54-byte header with no pixels, unless said otherwise.
    {"bmp_16384_squared_in_54_bytes", [] { return bmpFile({16384, 16384}, {}); },
     "(bmp) image of 16384 x 16384 pixels larger than its file can hold, not loaded", 0, 0},
    {"bmp_huge_width", [] { return bmpFile({int32Max, 1}, {}); },
     "(bmp) image too large: 2147483647 x 1 pixels, not loaded", 0, 0},
    {"bmp_huge_height", [] { return bmpFile({1, int32Max}, {}); },
     "(bmp) image too large: 1 x 2147483647 pixels, not loaded", 0, 0},
    {"bmp_overflowing_product", [] { return bmpFile({int32Max, int32Max}, {}); },
     "(bmp) image too large: 2147483647 x 2147483647 pixels, not loaded", 0, 0},
    {"bmp_huge_top_down", [] { return bmpFile({16384, -16384}, {}); },
     "(bmp) image of 16384 x 16384 pixels larger than its file can hold, not loaded", 0, 0},
    {"bmp_negative_width", [] { return bmpFile({-16384, 16384}, {}); },
     "(bmp) format not supported, width: -16384, height: 16384", 0, 0},
    {"bmp_most_negative_height", [] { return bmpFile({16384, INT32_MIN}, {}); },
     "(bmp) format not supported, width: 16384, height: -2147483648", 0, 0},
    {"bmp_zero", [] { return bmpFile({0, 0}, {}); },
     "(bmp) filesize: 54, width: 0, height: 0, bpp: 24", 0, 0},
    {"bmp_32_bits", [] { return bmpFile({16384, 16384, 32}, {}); },
     "(bmp) format not supported, bpp: 32, compression: 0", 0, 0},
    {"bmp_65535_bits", [] { return bmpFile({16384, 16384, 65535}, {}); },
     "(bmp) format not supported, bpp: 65535, compression: 0", 0, 0},
    {"bmp_largest_the_rule_admits", [] { return filledTo4KiB(bmpFile({1182, 1182}, {})); },
     "(bmp) filesize: 54, width: 1182, height: 1182, bpp: 24", 1182, 1182},
    // TGA: the 18-byte header and the 26-byte footer, unless said otherwise.
    {"tga_16384_squared_in_44_bytes", [] { return tgaFile({16384, 16384, 32}, {}); },
     "(tga) image of 16384 x 16384 pixels larger than its file can hold, not loaded", 0, 0},
    {"tga_run_length_16384_squared_in_44_bytes", [] { return tgaFile({16384, 16384, 32, 10}, {}); },
     "(tga) image of 16384 x 16384 pixels larger than its file can hold, not loaded", 0, 0},
    {"tga_huge_width", [] { return tgaFile({65535, 1, 32}, {}); },
     "(tga) image of 65535 x 1 pixels larger than its file can hold, not loaded", 0, 0},
    {"tga_huge_height", [] { return tgaFile({1, 65535, 32}, {}); },
     "(tga) image of 1 x 65535 pixels larger than its file can hold, not loaded", 0, 0},
    {"tga_overflowing_product", [] { return tgaFile({65535, 65535, 255}, {}); },
     "(tga) image too large: 65535 x 65535 pixels, not loaded", 0, 0},
    {"tga_zero", [] { return tgaFile({0, 0, 32}, {}); }, "(tga) width: 0, height: 0, bpp: 32", 0, 0},
    {"tga_undefined_depth", [] { return tgaFile({4096, 4096, 200}, {}); },
     "(tga) image of 4096 x 4096 pixels larger than its file can hold, not loaded", 0, 0},
    {"tga_largest_the_rule_admits", [] { return filledTo4KiB(tgaFile({1024, 1024, 32}, {}), tgaFooterBytes); },
     "(tga) width: 1024, height: 1024, bpp: 32", 1024, 1024},
    {"tga_run_length_largest_the_rule_admits", tgaRunLengthOf4KiB, "(tga) width: 1024, height: 1024, bpp: 32",
     1024, 1024},
    // JPEG: a 16 × 16 file whose frame header claims the size.
    {"jpeg_huge_both", [] { return jpegClaiming(65500, 65500); },
     "(jpeg) image too large: 65500 x 65500 pixels, not loaded", 0, 0},
    {"jpeg_huge_width", [] { return jpegClaiming(65500, 16); },
     "(jpeg) image of 65500 x 16 pixels larger than its file can hold, not loaded", 0, 0},
    {"jpeg_huge_height", [] { return jpegClaiming(16, 65500); },
     "(jpeg) image of 16 x 65500 pixels larger than its file can hold, not loaded", 0, 0},
    // The picture alone would fit 1 GiB; its coefficients, kept whole for the scans, do not.
    {"jpeg_progressive_counts_its_coefficients", [] { return jpegClaiming(12000, 12000, true); },
     "(jpeg) image too large: 12000 x 12000 pixels, not loaded", 0, 0},
    {"jpeg_zero_height", [] { return jpegClaiming(16, 0); }, "(imlo) loading file: FILE into texture 0", -1, -1},
    {"jpeg_largest_the_rule_admits", [] { return filledTo4KiB(jpegClaiming(1182, 1182)); },
     "(jpeg) width: 1182, height: 1182", 1182, 1182},
    // A size within the rule, so that only the number of scans refuses it.
    {"jpeg_of_hundreds_of_scans", [] { return jpegOfManyScans(880); }, "(jpeg) more than 100 scans, not loaded", 0, 0},
    // PNG: a 1 × 1 file whose header chunk claims the size.
    {"png_16384_squared_in_68_bytes", [] { return pngClaiming(16384, 16384, {6, 8}); },
     "(png) image of 16384 x 16384 pixels larger than its file can hold, not loaded", 0, 0},
    {"png_huge_width", [] { return pngClaiming(16384, 64); },
     "(png) image of 16384 x 64 pixels larger than its file can hold, not loaded", 0, 0},
    {"png_huge_height", [] { return pngClaiming(64, 16384); },
     "(png) image of 64 x 16384 pixels larger than its file can hold, not loaded", 0, 0},
    {"png_past_the_side_limit", [] { return pngClaiming(int32Max, int32Max); },
     "(imlo) loading file: FILE into texture 0", 0, 0},
    {"png_zero", [] { return pngClaiming(0, 0); }, "(imlo) loading file: FILE into texture 0", 0, 0},
    {"png_one_bit_palette_grows_32_times", [] { return pngPaletteClaiming(4096, 4096); },
     "(png) image of 4096 x 4096 pixels larger than its file can hold, not loaded", 0, 0},
    {"png_largest_the_rule_admits", [] { return filledTo4KiB(pngClaiming(1024, 1024, {6, 8})); },
     "(png) width: 1024, height: 1024, bpp: 32", 1024, 1024},
    {"png_complete_picture_of_zeros", [] { return pngFile(1024, 1024, Bytes(1024 * 1024 * 3, 0)); },
     "(png) width: 1024, height: 1024, bpp: 24", 1024, 1024},
};
// clang-format on

class HostileFiles : public testing::TestWithParam<HostileCase> {
protected:
    // imgcheck on a file it does not recognise: what the tool and run_cost cost by themselves.
    static const std::vector<long>& imgcheckAlone()
    {
        static const std::vector<long> figures = [] {
            TempFolder folder;
            return costFigures(run(folder, {RUN_COST_PATH, IMGCHECK_PATH, folder.write("text", {'t', 'e', 'x', 't'})}));
        }();
        return figures;
    }

    TempFolder folder;
};

TEST_P(HostileFiles, CostLittleAndDefineNoTextureFromARefusedHeader)
{
    const HostileCase& c = GetParam();
    const Bytes bytes = c.file();
    ASSERT_LE(bytes.size(), maxFileBytes);
    const std::string path = folder.write("hostile", bytes);
    std::string expectedLine = c.lastLine;
    if (const std::size_t at = expectedLine.find("FILE"); at != std::string::npos) expectedLine.replace(at, 4, path);

    const ProgramRun tool = run(folder, {RUN_COST_PATH, IMGCHECK_PATH, path});
    EXPECT_EQ(lastLine(tool.out), expectedLine);
    const std::vector<long> toolCost = costFigures(tool);
    ASSERT_EQ(toolCost.size(), 2u) << tool.err;
    ASSERT_EQ(imgcheckAlone().size(), 2u);
    EXPECT_LE(toolCost[0] - imgcheckAlone()[0], maxPeakGrowthKiB);
    EXPECT_LE(toolCost[1] - imgcheckAlone()[1], maxProcessorMicroseconds);

    const ProgramRun texture = run(folder, {TEXTURE_COST_PATH, path});
    ASSERT_NE(texture.status, 2) << "no OpenGL context (run under xvfb-run)";
    const std::vector<long> textureCost = costFigures(texture);
    ASSERT_EQ(textureCost.size(), 4u) << texture.err;
    EXPECT_LE(textureCost[0], maxPeakGrowthKiB);
    EXPECT_LE(textureCost[1], maxProcessorMicroseconds);
    EXPECT_EQ(textureCost[2], c.textureWidth);
    EXPECT_EQ(textureCost[3], c.textureHeight);
}

INSTANTIATE_TEST_SUITE_P(Claims, HostileFiles, testing::ValuesIn(hostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

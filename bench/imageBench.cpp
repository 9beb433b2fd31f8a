// Decoding throughput of the image readers on pictures of the production's sizes, side by side
// with stb_image on the same files. The pictures are made at start into a temporary folder, each
// like what the production loads there (a photo-like flyby with edges and grain, title cards of
// soft-edged lettering on transparency, a smooth light map), written through libjpeg, the shared
// picture writers (PNG, BMP) and by hand (TGA). Throughput counts the bytes of decoded pixels.
#include "demosystem/capture/pictureFiles.h"
#include "demosystem/image/imageLoader.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace demosystem;

namespace {

// Selects the branch of makePixels that paints the picture. Only lettering varies alpha; the other
// two leave it at 255.
enum class Look { photo, lettering, lightMap };

// One record drives both sides: the writers take the size and look from it, and the benchmarks
// check the decoded channel count against it. The channel count has to suit the writer, since
// writeJpeg and writeBmp lay rows out as 3 bytes a pixel and bottomUpBgra as 4.
struct Picture {
    const char* name;
    int width;
    int height;
    int channels;
    Look look;
};

// The production's sizes: the flyby JPEG, the title-card and illumination PNGs, and the
// largest BMP and TGA it could load.
const Picture flybyJpeg{"flyby.jpg", 1024, 2048, 3, Look::photo};
const Picture titlePng{"title.png", 512, 128, 4, Look::lettering};
const Picture illumPng{"illum.png", 256, 256, 3, Look::lightMap};
const Picture largeBmp{"large.bmp", 1024, 1024, 3, Look::photo};
const Picture largeTga{"large.tga", 1024, 1024, 4, Look::photo};

// Clamping comes first because converting an out-of-range double to unsigned char is undefined.
// The fraction is then cut off, not rounded: 127.5 becomes 127.
unsigned char toByte(double value) { return static_cast<unsigned char>(std::clamp(value, 0.0, 255.0)); }

// Top row first, channels R, G, B (, A).
std::vector<unsigned char> makePixels(const Picture& picture)
{
    std::vector<unsigned char> pixels;
    pixels.reserve(std::size_t(picture.width) * picture.height * picture.channels);
    // The seed is fixed and local, so each call, and each run of the program, makes the same
    // pixels for a given picture.
    std::uint32_t grain = 12345;
    auto nextGrain = [&grain] { return grain = grain * 1664525u + 1013904223u; };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            double rgb[3];
            double alpha = 255;
            if (picture.look == Look::photo) {
                // Gradients, hard-edged patches and a few steps of grain.
                const bool patch = (x / 97 + y / 131) % 5 == 0;
                // Patches are cells of 97 by 131 pixels whose column and row numbers add up to a
                // multiple of 5. The grain's top three bits give 0 to 7, so it adds -4 to 3, and a
                // channel stays within 24 to 231, inverted or not: the clamp never flattens the
                // photo.
                for (int c = 0; c < 3; ++c) {
                    rgb[c] = 128 + 60 * std::sin(x * 0.013 + c) * std::cos(y * 0.021) +
                             40 * std::sin((x + y) * 0.05 + 2 * c) + int(nextGrain() >> 29) - 4;
                    if (patch) rgb[c] = 255 - rgb[c];
                }
            } else if (picture.look == Look::lettering) {
                // A colour ramp shown through blocky glyphs with soft edges; clear elsewhere.
                for (int c = 0; c < 3; ++c)
                    rgb[c] = 160 + 90 * std::sin(x * 0.01 + c * 1.7);
                // Each glyph cell is 48 pixels wide, with the glyph in columns 6 to 41 and rows 32
                // to 95 of the picture.
                const int glyphX = x % 48;
                const int glyphY = y - 32;
                const bool inLine = glyphY >= 0 && glyphY < 64 && glyphX >= 6 && glyphX < 42;
                // The glyph is cut into blocks of 9 by 16 pixels, and a block is left clear when
                // its column, row and cell numbers add up to a multiple of 3. In the first cell
                // the top left block (sum 0) is clear and the one to its right (sum 1) is filled.
                const bool stroke = inLine && ((glyphX - 6) / 9 + glyphY / 16 + x / 48) % 3 != 0;
                // Half the distance to the nearest side of the glyph's box: 0 on the border,
                // giving alpha 127, and 0.5 one pixel in, which already gives 255.
                const double edge = std::min({glyphX - 6, 41 - glyphX, glyphY, 63 - glyphY}) / 2.0;
                alpha = stroke ? std::min(1.0, edge + 0.5) * 255 : 0;
            } else {
                // A light falling off from the middle, dithered by one step.
                const double dx = x - picture.width / 2.0;
                const double dy = y - picture.height / 2.0;
                // For the 256-pixel map the divisor is about 10923, so 128 pixels from the middle
                // along one axis the light has fallen to exp(-1.5), about 57 of 255.
                const double light = 255 * std::exp(-(dx * dx + dy * dy) / (picture.width * picture.width / 6.0));
                for (int c = 0; c < 3; ++c)
                    rgb[c] = light * (0.8 + 0.1 * c) + (nextGrain() >> 31);
            }
            for (double channel : rgb)
                pixels.push_back(toByte(channel));
            if (picture.channels == 4) pixels.push_back(toByte(alpha));
        }
    return pixels;
}

std::FILE* openForWriting(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    return file;
}

void writeJpeg(const std::string& path, const Picture& picture)
{
    const std::vector<unsigned char> pixels = makePixels(picture);
    std::FILE* file = openForWriting(path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager is attached before jpeg_create_compress, which may already need it to
    // report a failure.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set above; the quality goes after
    // them, as they would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which both ends the loop and picks the
    // next row: row 2 of the flyby starts at byte 2 * 1024 * 3 = 6144.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data() + info.next_scanline * picture.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = openForWriting(path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void writePng(const std::string& path, const Picture& picture)
{
    const std::vector<unsigned char> pixels = makePixels(picture);
    // The rows point into `pixels`, which therefore has to outlive the encoding.
    const PictureRows rows{pixels.data(), unsigned(picture.width), unsigned(picture.height),
                           unsigned(picture.channels)};
    const std::vector<unsigned char> png = encodePng(rows);
    if (png.empty()) throw std::runtime_error("libpng could not write " + path);
    writeBytes(path, png);
}

void writeBmp(const std::string& path, const Picture& picture)
{
    const std::vector<unsigned char> pixels = makePixels(picture);
    writeBytes(path, encodeBmp({pixels.data(), unsigned(picture.width), unsigned(picture.height), 3}));
}

// Overwrites bytes that are already there, so the vector must reach at least `at + size`. A width
// of 1024 (0x0400) is stored as 0x00, 0x04.
void putLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// TGA stores the bottom row first and B, G, R, A.
std::vector<unsigned char> bottomUpBgra(const Picture& picture)
{
    const std::vector<unsigned char> pixels = makePixels(picture);
    const std::size_t rowBytes = std::size_t(picture.width) * 4;
    std::vector<unsigned char> stored;
    for (int y = picture.height - 1; y >= 0; --y)
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            const unsigned char* p = &pixels[y * rowBytes + i];
            stored.insert(stored.end(), {p[2], p[1], p[0], p[3]});
        }
    return stored;
}

void writeTga(const std::string& path, const Picture& picture)
{
    // The header is 18 bytes, zero where nothing is set below; image type 2 is uncompressed true
    // colour.
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;
    putLittleEndian(bytes, 12, picture.width, 2);
    putLittleEndian(bytes, 14, picture.height, 2);
    bytes[16] = 32;
    bytes[17] = 8;  // 8 alpha bits, bottom-left origin
    const std::vector<unsigned char> stored = bottomUpBgra(picture);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    const char footer[26] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    // The footer is 8 zero bytes and the 18-byte signature, whose last byte is the literal's
    // terminating null. Its length comes from sizeof, since a string function would stop at the
    // first zero.
    bytes.insert(bytes.end(), footer, footer + sizeof footer);
    writeBytes(path, bytes);
}

// Owns the temporary folder: the constructor writes all five pictures and the destructor deletes
// the folder with everything in it.
class PictureFolder {
public:
    PictureFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "imagebenchXXXXXX").string();
        // mkdtemp replaces the six X's in place, so `pattern` holds the real name afterwards;
        // `folder` must be set from it before path() is used.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
        writeJpeg(path(flybyJpeg), flybyJpeg);
        writePng(path(titlePng), titlePng);
        writePng(path(illumPng), illumPng);
        writeBmp(path(largeBmp), largeBmp);
        writeTga(path(largeTga), largeTga);
    }
    ~PictureFolder() { std::filesystem::remove_all(folder); }
    std::string path(const Picture& picture) const { return folder + "/" + picture.name; }

private:
    std::string folder;
};

const PictureFolder& pictures()
{
    // Built on the first call and shared by every benchmark after that, then removed when the
    // program exits normally.
    static const PictureFolder folder;
    return folder;
}

// Our readers write console lines on every load; they go to /dev/null while a benchmark runs,
// and the benchmark's own report comes after standard output is back.
class QuietStdout {
public:
    QuietStdout()
    {
        // Text still buffered belongs to the real output, so it is flushed before the descriptor
        // is switched.
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~QuietStdout()
    {
        // Whatever the readers left in the buffer has to go to /dev/null, so this flush comes
        // before the descriptor is restored.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }

private:
    int saved = -1;
};

std::int64_t decodedBytes(const Picture& picture)
{
    // Widened before multiplying, so the product is computed in 64 bits; the flyby gives 1024 *
    // 2048 * 3 = 6291456 bytes.
    return std::int64_t(picture.width) * picture.height * picture.channels;
}

void ours(benchmark::State& state, const Picture& picture)
{
    // Asking for the path may create all the pictures, so it is done ahead of the timed loop and
    // while standard output is still connected.
    const std::string path = pictures().path(picture);
    ImageLoader loader;
    QuietStdout quiet;
    for (auto _ : state) {
        loader.readImageFile(path.c_str(), 0);
        benchmark::DoNotOptimize(loader.pixels);
    }
    // Checked once, after the loop, so it judges the last load and adds nothing to the timing.
    if (!loader.pixels || loader.bitsPerPixel != picture.channels * 8)
        state.SkipWithError("our reader did not decode the picture");
    state.SetBytesProcessed(state.iterations() * decodedBytes(picture));
}

void stbImage(benchmark::State& state, const Picture& picture)
{
    const std::string path = pictures().path(picture);
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        // The final 0 asks stb_image to keep the file's own channel count, so no conversion is
        // timed. Opening and reading the file are timed here, as they are for our reader.
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
        if (!pixels || channels != picture.channels) {
            state.SkipWithError("stb_image did not decode the picture");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(state.iterations() * decodedBytes(picture));
}

// Each picture is registered twice, for our reader and for stb_image. The sizes in the benchmark
// names are written by hand and have to follow any change to the Picture constants.
BENCHMARK_CAPTURE(ours, jpeg_1024x2048, flybyJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stbImage, jpeg_1024x2048, flybyJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, png_rgba_512x128, titlePng)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stbImage, png_rgba_512x128, titlePng)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, png_rgb_256x256, illumPng)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stbImage, png_rgb_256x256, illumPng)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, bmp_24_1024x1024, largeBmp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stbImage, bmp_24_1024x1024, largeBmp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, tga_32_1024x1024, largeTga)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stbImage, tga_32_1024x1024, largeTga)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

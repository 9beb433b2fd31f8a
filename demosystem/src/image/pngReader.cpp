// The PNG format: files that begin with the PNG signature. Read through libpng with its default
// error handlers: errors and warnings go to standard error and an error returns to the reader's
// setjmp point. Palettes are expanded, 16-bit channels stripped, interlaced files read pass by
// pass. The strict recognition leaves grey pixels grey (they get no image) and ignores the
// transparency chunk of RGB files; the wide one makes every picture RGB or RGBA.
#include "image/imageFormat.h"

#include "image/fileReading.h"
#include "image/pixelBuffer.h"
#include "demosystem/log/log.h"

#include <png.h>

#include <cstdint>
#include <cstring>

namespace demosystem {

using namespace fileReading;
using namespace pixelBuffer;

namespace {

// Sides beyond what OpenGL implementations commonly take are refused by libpng itself.
constexpr png_uint_32 maxSidePixels = 16384;
// Largest ancillary chunk libpng will buffer (text, profiles), and how many it keeps.
constexpr png_alloc_size_t maxChunkBytes = 8u << 20;
constexpr png_uint_32 maxCachedChunks = 1000;

// One read's libpng structures. Its destructor is the read's one cleanup, however the read
// ends, an error's return through setjmp included.
struct PngRead {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;

    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
    PngRead() = default;
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
};

bool recognises(const FileHead& head, std::FILE*, PictureRecognition) { return png_sig_cmp(head.bytes, 0, 8) == 0; }

// The transformations that make the rows what the buffer holds.
void transform(png_structp png, png_infop info, int colourType, int bitDepth, PictureRecognition recognition)
{
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (recognition != PictureRecognition::Wide) return;
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
}

ReadStop read(std::FILE* file, const ReadContext& context, DecodedImage& image)
{
    PngRead read;
    if (!read.png || !read.info) return ReadStop::Damaged;
    png_structp png = read.png;
    png_infop info = read.info;
    png_set_sig_bytes(png, 0);
    png_set_user_limits(png, maxSidePixels, maxSidePixels);
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_set_chunk_cache_max(png, maxCachedChunks);
    // Every chunk's CRC is checked already; the zlib stream's own checksum would check the same
    // bytes again at a tenth of the decoding time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // What an error's return through setjmp means: before the rows there is no picture, during
    // them part of one, and after the last row (in png_read_end) all of it.
    volatile ReadStop stopOnError = ReadStop::Damaged;
    if (setjmp(png_jmpbuf(png))) return stopOnError;
    png_init_io(png, file);
    png_read_info(png, info);

    png_uint_32 fileWidth = 0;
    png_uint_32 fileHeight = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &fileWidth, &fileHeight, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    // The strict line gives the depth the file stores, before the transformations as it always
    // was; the wide one what the texture gets.
    const int fileBits = bitDepth * png_get_channels(png, info);
    if (!context.wide())
        logLine("png", "width: %d, height: %d, bpp: %d", static_cast<int>(fileWidth), static_cast<int>(fileHeight),
                fileBits);
    transform(png, info, colourType, bitDepth, context.recognition);
    const int passes = interlace == PNG_INTERLACE_NONE ? 1 : png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const auto bitsPerPixel = static_cast<std::uint16_t>(png_get_channels(png, info) * png_get_bit_depth(png, info));
    if (context.wide() && bitsPerPixel != fileBits)
        logLine("png", "width: %d, height: %d, bpp: %d (%d in the file)", static_cast<int>(fileWidth),
                static_cast<int>(fileHeight), bitsPerPixel, fileBits);
    else if (context.wide())
        logLine("png", "width: %d, height: %d, bpp: %d", static_cast<int>(fileWidth), static_cast<int>(fileHeight),
                bitsPerPixel);

    if (!admit(fileWidth, fileHeight, imageBytes(rowBytes, fileHeight), context.fileBytes, "png"))
        return ReadStop::Refused;
    unsigned char* buffer = allocate(image, {fileWidth, fileHeight, bitsPerPixel}, rowBytes, "png");
    if (!buffer) return ReadStop::Refused;
    if (!uploadable(image.layout))
        logWhy(context.recognition, "png", "grey pixels get no image; the wide recognition reads them as RGB");
    // Rows after a damaged stream stay zero; interlaced passes also build on the zeros.
    std::memset(buffer, 0, rowBytes * fileHeight);
    stopOnError = ReadStop::CutShort;
    // Each pass runs over every row; the file's top row goes into the buffer's last row.
    const double totalRows = double(passes) * fileHeight;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 n = fileHeight; n-- > 0;) {
            png_read_row(png, buffer + n * rowBytes, nullptr);
            context.reportProgress(pass * double(fileHeight) + (fileHeight - n), totalRows);
        }
    }
    stopOnError = ReadStop::Whole;
    png_read_end(png, info);
    return ReadStop::Whole;
}

}  // namespace

const ImageFormat pngFormat{"PNG", "png", nullptr, recognises, read};

}  // namespace demosystem

// The PNG reader, through libpng with its default error handlers: errors and warnings go to
// standard error and an error returns to the reader's setjmp point. Palettes are expanded,
// 16-bit channels stripped, interlaced files read pass by pass.
#include "demosystem/image/imageLoader.h"

#include "image/fileReading.h"
#include "image/pixelBuffer.h"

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

}  // namespace

void ImageLoader::readPng(std::FILE* file, int slot)
{
    const std::uint64_t fileBytes = bytesLeft(file);
    PngRead read;
    if (!read.png || !read.info) return;
    png_structp png = read.png;
    png_infop info = read.info;
    png_set_sig_bytes(png, 0);
    png_set_user_limits(png, maxSidePixels, maxSidePixels);
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_set_chunk_cache_max(png, maxCachedChunks);
    // Every chunk's CRC is checked already; the zlib stream's own checksum would check the same
    // bytes again at a tenth of the decoding time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    if (setjmp(png_jmpbuf(png))) return;
    png_init_io(png, file);
    png_read_info(png, info);

    png_uint_32 fileWidth = 0;
    png_uint_32 fileHeight = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &fileWidth, &fileHeight, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    std::printf("(png) width: %d, height: %d, bpp: %d\n", static_cast<int>(fileWidth), static_cast<int>(fileHeight),
                bitDepth * png_get_channels(png, info));

    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (bitDepth == 16) png_set_strip_16(png);
    const int passes = interlace == PNG_INTERLACE_NONE ? 1 : png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);

    if (!admit(fileWidth, fileHeight, imageBytes(rowBytes, fileHeight), fileBytes, "png")) return;
    unsigned char* buffer = allocate(*this, fileWidth, fileHeight, rowBytes, "png");
    if (!buffer) return;
    width = fileWidth;
    height = fileHeight;
    bitsPerPixel = static_cast<std::uint16_t>(png_get_channels(png, info) * png_get_bit_depth(png, info));
    // Rows after a damaged stream stay zero; interlaced passes also build on the zeros.
    std::memset(buffer, 0, rowBytes * height);
    // Each pass runs over every row; the file's top row goes into the buffer's last row.
    const double totalRows = double(passes) * height;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 n = height; n-- > 0;) {
            png_read_row(png, buffer + n * rowBytes, nullptr);
            reportProgress(*this, pass * double(height) + (height - n), totalRows, slot);
        }
    }
    png_read_end(png, info);
}

}  // namespace demosystem

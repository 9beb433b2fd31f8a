// PNG and BMP encoding and the whole-or-nothing file write; see pictureFiles.h.

#include "demosystem/capture/pictureFiles.h"

#include <png.h>

#include <cassert>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace demosystem {

namespace {

// Rows are counted from the top however the picture is stored: with bottomRowFirst and a height of
// 480, row 0 is stored row 479. The row must be below the height, or the unsigned subtraction
// wraps round.
const std::uint8_t* rowOf(const PictureRows& picture, unsigned topDownRow)
{
    const unsigned stored = picture.bottomRowFirst ? picture.height - 1 - topDownRow : topDownRow;
    // Widened before multiplying, so that the offset into a large picture is not cut to 32 bits.
    // Rows lie back to back, without padding.
    return picture.pixels + std::size_t(stored) * picture.width * picture.channels;
}

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// Overwrites bytes that must already exist and never grows the vector: 54 in 4 bytes becomes 36 00
// 00 00 in hex.
void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> encodePng(const PictureRows& picture, int compressionLevel)
{
    assert(picture.channels == 3 || picture.channels == 4);
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in a later call also ends in this
    // branch and gives an empty result.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToBytes, nullptr);
    if (compressionLevel != pngDefaultCompression) png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, picture.width, picture.height, 8,
                 picture.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned row = 0; row < picture.height; ++row)
        png_write_row(png, rowOf(picture, row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<std::uint8_t> encodeBmp(const PictureRows& picture)
{
    assert(picture.channels == 3);
    constexpr std::uint32_t headerBytes = 14 + 40;
    // A BMP row is padded to a multiple of 4 bytes: a width of 5 has 15 bytes of colour and takes
    // 16.
    const std::size_t rowBytes = (std::size_t(picture.width) * 3 + 3) / 4 * 4;
    const auto dataBytes = static_cast<std::uint32_t>(rowBytes * picture.height);
    // Filled with zeros, which the row padding and the header fields not set below keep.
    std::vector<std::uint8_t> bytes(headerBytes + dataBytes, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 2, headerBytes + dataBytes, 4);
    putLittleEndian(bytes, 10, headerBytes, 4);
    putLittleEndian(bytes, 14, 40, 4);
    putLittleEndian(bytes, 18, picture.width, 4);
    putLittleEndian(bytes, 22, picture.height, 4);
    putLittleEndian(bytes, 26, 1, 2);  // one colour plane
    putLittleEndian(bytes, 28, 24, 2);
    putLittleEndian(bytes, 34, dataBytes, 4);
    for (unsigned row = 0; row < picture.height; ++row) {
        // A positive height in the header means the bottom row comes first in the file, so row 0
        // here is the picture's last.
        const std::uint8_t* rgb = rowOf(picture, picture.height - 1 - row);
        std::uint8_t* stored = &bytes[headerBytes + row * rowBytes];
        for (unsigned x = 0; x < picture.width; ++x, rgb += 3, stored += 3) {
            stored[0] = rgb[2];
            stored[1] = rgb[1];
            stored[2] = rgb[0];
        }
    }
    return bytes;
}

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    // Lies in the same folder as the target, so the rename stays within one file system and `path`
    // keeps its old content until then.
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // Cleared so that a failure that sets no error number is not reported with the reason of an
    // earlier one.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may show only here. It runs even
    // after a short write, to release the file.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace demosystem

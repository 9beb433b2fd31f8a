// The TGA reader: true-colour pixels, uncompressed or run-length encoded (image type 10), from
// any of the four origins the image descriptor names. Other kinds are read as uncompressed
// pixels in stored order.
#include "demosystem/image/imageLoader.h"

#include "image/fileReading.h"
#include "image/pixelBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace demosystem {

using namespace fileReading;
using namespace pixelBuffer;

namespace {

struct TgaHeader {
    static constexpr std::size_t size = 18;

    std::uint8_t idLength;  // bytes of the image ID field that follows the header
    std::uint8_t colourMapType;
    std::uint8_t imageType;
    std::uint16_t colourMapFirst;
    std::uint16_t colourMapLength;  // entries
    std::uint8_t colourMapEntryBits;
    std::uint16_t xOrigin;
    std::uint16_t yOrigin;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t bitsPerPixel;
    std::uint8_t descriptor;  // alpha bits, and the origin in bits 4 and 5

    static constexpr TgaHeader decode(FieldReader& in)
    {
        TgaHeader h{};
        h.idLength = in.u8();
        h.colourMapType = in.u8();
        h.imageType = in.u8();
        h.colourMapFirst = in.u16();
        h.colourMapLength = in.u16();
        h.colourMapEntryBits = in.u8();
        h.xOrigin = in.u16();
        h.yOrigin = in.u16();
        h.width = in.u16();
        h.height = in.u16();
        h.bitsPerPixel = in.u8();
        h.descriptor = in.u8();
        return h;
    }
};
static_assert(bytesDecoded<TgaHeader>() == TgaHeader::size, "every byte of the header has its field");

constexpr std::uint8_t runLengthTrueColour = 10;
constexpr std::uint8_t rightToLeftBit = 0x10;
constexpr std::uint8_t topFirstBit = 0x20;

// How the pixel data after the header is to be read.
struct TgaLayout {
    std::size_t pixelBytes;
    bool runLength;
    bool rightToLeft;
    bool topFirst;
};

TgaLayout layoutOf(const TgaHeader& header)
{
    const std::size_t pixelBytes = header.bitsPerPixel / 8;
    return {pixelBytes, header.imageType == runLengthTrueColour && pixelBytes > 0,
            (header.descriptor & rightToLeftBit) != 0, (header.descriptor & topFirstBit) != 0};
}

// Decodes packets until the buffer is full or the file ends, zeroes what the file left out,
// and returns the pixels decoded. A packet may run on across rows.
std::size_t decodeRunLength(std::FILE* file, unsigned char* buffer, std::size_t pixelCount, std::size_t pixelBytes)
{
    const std::size_t totalBytes = pixelCount * pixelBytes;
    std::size_t done = 0;
    unsigned char pixel[32];
    while (done < pixelCount) {
        const int packet = std::fgetc(file);
        if (packet == EOF) break;
        const std::size_t count = std::min<std::size_t>((packet & 0x7f) + 1, pixelCount - done);
        unsigned char* out = buffer + done * pixelBytes;
        if (packet & 0x80) {
            if (std::fread(pixel, 1, pixelBytes, file) < pixelBytes) break;
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out + i * pixelBytes, pixel, pixelBytes);
        } else if (const std::size_t got = readOrZero(file, out, count * pixelBytes); got < count * pixelBytes) {
            done += (got + pixelBytes - 1) / pixelBytes;  // a part pixel counts
            break;
        }
        done += count;
    }
    if (done < pixelCount) std::memset(buffer + done * pixelBytes, 0, totalBytes - done * pixelBytes);
    return done;
}

// Reverses the order of the pixels within each of the rows.
void mirrorRows(unsigned char* buffer, std::size_t pixelBytes, std::uint32_t columns, std::uint64_t rows)
{
    for (std::uint64_t r = 0; r < rows; ++r) {
        unsigned char* row = buffer + r * columns * pixelBytes;
        for (std::uint32_t left = 0, right = columns - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * pixelBytes, row + (left + 1) * pixelBytes, row + right * pixelBytes);
    }
}

// Turns a top-first buffer bottom-first. Only the first filledRows rows hold data (a short file
// leaves the rest zero), so row pairs that are both empty are left alone.
void flipRows(unsigned char* buffer, std::size_t rowBytes, std::uint32_t rows, std::uint64_t filledRows)
{
    for (std::uint32_t top = 0, bottom = rows - 1; top < bottom && top < filledRows; ++top, --bottom)
        std::swap_ranges(buffer + top * rowBytes, buffer + (top + 1) * rowBytes, buffer + bottom * rowBytes);
}

}  // namespace

void ImageLoader::readTga(std::FILE* file, int slot)
{
    const std::uint64_t fileBytes = bytesLeft(file);
    const TgaHeader header = readHeader<TgaHeader>(file);
    std::printf("(tga) width: %d, height: %d, bpp: %d\n", header.width, header.height, header.bitsPerPixel);
    if (header.bitsPerPixel < 24) std::printf("(tga) WARNING: tga-loading for BPP < 24 not implemented!\n");
    reportProgress(*this, 0, 1, slot);

    const TgaLayout layout = layoutOf(header);
    const std::uint64_t rowBytes = std::uint64_t(header.width) * layout.pixelBytes;
    if (!admit(header.width, header.height, imageBytes(rowBytes, header.height), fileBytes, "tga")) return;
    unsigned char* buffer = allocate(*this, header.width, header.height, rowBytes, "tga");
    if (!buffer) return;
    width = header.width;
    height = header.height;
    bitsPerPixel = header.bitsPerPixel;

    skipForward(file, header.idLength + std::uint64_t(header.colourMapLength) * (header.colourMapEntryBits / 8));
    // What a short file leaves out is zero; the work after the read covers only the pixels that
    // were delivered.
    const std::size_t pixelCount = std::size_t(width) * height;
    std::size_t delivered = 0;
    if (layout.runLength) {
        delivered = decodeRunLength(file, buffer, pixelCount, layout.pixelBytes);
    } else if (layout.pixelBytes > 0) {
        const std::size_t got = readOrZero(file, buffer, pixelCount * layout.pixelBytes);
        delivered = (got + layout.pixelBytes - 1) / layout.pixelBytes;  // a part pixel at the end counts
    }
    if (layout.pixelBytes >= 3) swapRedBlue(buffer, delivered, layout.pixelBytes);
    if (width > 0) {
        const std::uint64_t filledRows = (delivered + width - 1) / width;
        if (layout.rightToLeft) mirrorRows(buffer, layout.pixelBytes, width, filledRows);
        if (layout.topFirst && height > 1) flipRows(buffer, rowBytes, height, filledRows);
    }
    reportProgress(*this, 1, 1, slot);
}

}  // namespace demosystem

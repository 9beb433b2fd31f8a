// The TGA reader: true-colour pixels, uncompressed or run-length encoded (image type 10),
// bottom-left or top-left origin. Other kinds are read as uncompressed pixels in stored order.
#include "image/imageLoader.h"

#include "image/imageBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace imageBuffer;

namespace {

constexpr unsigned char runLengthTrueColour = 10;
constexpr unsigned char topLeftOriginBit = 0x20;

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
    unsigned char header[18];
    readOrZero(file, header, sizeof header);
    bitsPerPixel = header[16];
    width = le16(header + 12);
    height = le16(header + 14);
    std::printf("(tga) width: %d, height: %d, bpp: %d\n", static_cast<int>(width), static_cast<int>(height),
                bitsPerPixel);
    if (bitsPerPixel < 24) std::printf("(tga) WARNING: tga-loading for BPP < 24 not implemented!\n");
    reportProgress(*this, 0, 1, slot);

    const std::uint64_t colourMapBytes = std::uint64_t(le16(header + 5)) * (header[7] / 8);
    skipForward(file, header[0] + colourMapBytes);

    const std::size_t pixelBytes = bitsPerPixel / 8;
    const std::size_t pixelCount = std::size_t(width) * height;
    const bool runLength = header[2] == runLengthTrueColour && pixelBytes > 0;
    // A run packet of one header byte and one pixel yields at most 128 pixels.
    if (runLength && pixelCount > 128 * bytesLeft(file)) {
        refuseLargerThanFile(*this, width, height, "tga");
        return;
    }
    unsigned char* buffer = allocatePixels(*this, width, height, width * std::uint64_t(pixelBytes), "tga");
    if (!buffer) return;
    // What a short file leaves out is zero; the work after the read covers only the pixels that
    // were delivered.
    std::size_t delivered = 0;
    if (runLength) {
        delivered = decodeRunLength(file, buffer, pixelCount, pixelBytes);
    } else if (pixelBytes > 0) {
        const std::size_t got = readOrZero(file, buffer, pixelCount * pixelBytes);
        delivered = (got + pixelBytes - 1) / pixelBytes;  // a part pixel at the end counts
    }
    if (pixelBytes >= 3) swapRedBlue(buffer, delivered, pixelBytes);
    if ((header[17] & topLeftOriginBit) && height > 1 && width > 0)
        flipRows(buffer, std::size_t(width) * pixelBytes, height, (delivered + width - 1) / width);
    reportProgress(*this, 1, 1, slot);
}

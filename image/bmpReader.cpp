// The BMP reader: uncompressed 24-bit files with the 40-byte information header (or a larger
// one), bottom-up or top-down, rows padded to 4 bytes, pixels from the offset the header gives.
#include "image/imageLoader.h"

#include "image/imageBuffer.h"

#include <cstdint>
#include <cstring>

using namespace imageBuffer;

namespace {

constexpr std::uint32_t headerBytes = 14 + 40;

}  // namespace

void ImageLoader::readBmp(std::FILE* file, int slot)
{
    unsigned char header[headerBytes];
    readOrZero(file, header, 14);
    readOrZero(file, header + 14, 40);
    const std::uint32_t fileSize = le32(header + 2);
    const std::uint32_t pixelOffset = le32(header + 10);
    const auto fileWidth = static_cast<std::int32_t>(le32(header + 18));
    const auto fileHeight = static_cast<std::int32_t>(le32(header + 22));
    const std::uint16_t fileBits = le16(header + 28);
    const std::uint32_t compression = le32(header + 30);

    std::printf("(bmp) filesize: %d, width: %d, height: %d, bpp: %d\n", static_cast<int>(fileSize), fileWidth,
                fileHeight, fileBits);
    if (fileBits != 24 || compression != 0) {
        std::printf("(bmp) format not supported, bpp: %d, compression: %d\n", fileBits, static_cast<int>(compression));
        return;
    }
    // A negative height means the rows are stored top first; a negative width means nothing.
    if (fileWidth < 0 || fileHeight == INT32_MIN) {
        std::printf("(bmp) format not supported, width: %d, height: %d\n", fileWidth, fileHeight);
        return;
    }
    const bool topDown = fileHeight < 0;
    const std::uint32_t columns = static_cast<std::uint32_t>(fileWidth);
    const std::uint32_t rows = static_cast<std::uint32_t>(topDown ? -fileHeight : fileHeight);
    unsigned char* buffer = allocatePixels(*this, columns, rows, columns * 3ull, "bmp");
    if (!buffer) return;
    width = columns;
    height = rows;
    bitsPerPixel = 24;
    if (columns == 0 || rows == 0) return;

    // Old writers leave the offset at zero; the pixels then follow the two headers.
    bool dataLeft = seekFromStart(file, pixelOffset >= headerBytes ? pixelOffset : headerBytes);
    const std::size_t rowBytes = std::size_t(columns) * 3;
    const std::size_t padBytes = (4 - rowBytes % 4) % 4;
    if (padBytes == 0 && !topDown) {
        // The stored rows are the buffer's rows: one read, far fewer system calls than a read
        // per row.
        const std::size_t got = dataLeft ? readOrZero(file, buffer, rowBytes * rows) : 0;
        if (!dataLeft) std::memset(buffer, 0, rowBytes * rows);
        swapRedBlue(buffer, (got + 2) / 3, 3);
        for (std::uint32_t r = 0; r < rows; ++r)
            reportProgress(*this, r, rows, slot);
        return;
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
        unsigned char* row = buffer + rowBytes * (topDown ? rows - 1 - r : r);
        // After the end of the file the rows are zero, but progress is still reported for
        // every row.
        if (dataLeft) {
            dataLeft = readOrZero(file, row, rowBytes) == rowBytes;
            unsigned char pad[4];
            if (dataLeft && padBytes > 0) std::fread(pad, 1, padBytes, file);
            swapRedBlue(row, columns, 3);
        } else {
            std::memset(row, 0, rowBytes);
        }
        reportProgress(*this, r, rows, slot);
    }
}

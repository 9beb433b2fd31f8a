// The BMP format: files that begin with "BM". Read: uncompressed 24-bit files with the 40-byte
// information header (or a larger one), bottom-up or top-down, rows padded to 4 bytes, pixels
// from the offset the header gives.
#include "image/imageFormat.h"

#include "image/fileReading.h"
#include "image/pixelBuffer.h"
#include "demosystem/log/log.h"

#include <cstdint>
#include <cstring>

namespace demosystem {

using namespace fileReading;
using namespace pixelBuffer;

namespace {
// The 14-byte file header, then the 40-byte information header, as the file stores them.
struct BmpHeader {
    static constexpr std::size_t size = 14 + 40;

    std::uint16_t signature;  // "BM"
    std::uint32_t fileSize;
    std::uint32_t reserved;
    std::uint32_t pixelOffset;
    std::uint32_t infoSize;
    std::int32_t width;
    std::int32_t height;  // negative: the rows are stored top first
    std::uint16_t planes;
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;
    std::uint32_t imageSize;
    std::int32_t xPixelsPerMetre;
    std::int32_t yPixelsPerMetre;
    std::uint32_t coloursUsed;
    std::uint32_t coloursImportant;

    static constexpr BmpHeader decode(FieldReader& in)
    {
        BmpHeader h{};
        h.signature = in.u16();
        h.fileSize = in.u32();
        h.reserved = in.u32();
        h.pixelOffset = in.u32();
        h.infoSize = in.u32();
        h.width = in.i32();
        h.height = in.i32();
        h.planes = in.u16();
        h.bitsPerPixel = in.u16();
        h.compression = in.u32();
        h.imageSize = in.u32();
        h.xPixelsPerMetre = in.i32();
        h.yPixelsPerMetre = in.i32();
        h.coloursUsed = in.u32();
        h.coloursImportant = in.u32();
        return h;
    }
};
static_assert(bytesDecoded<BmpHeader>() == BmpHeader::size, "every byte of the two headers has its field");

// True when the reader takes the picture; otherwise writes why not. The refusals change no
// field of the loader.
bool acceptable(const BmpHeader& header, std::uint64_t fileBytes)
{
    if (header.bitsPerPixel != 24 || header.compression != 0) {
        logLine("bmp", "format not supported, bpp: %d, compression: %d", header.bitsPerPixel,
                static_cast<int>(header.compression));
        return false;
    }
    // A negative height means the rows are stored top first; a negative width means nothing,
    // and the most negative height has no positive count.
    if (header.width < 0 || header.height == INT32_MIN) {
        logLine("bmp", "format not supported, width: %d, height: %d", header.width, header.height);
        return false;
    }
    const std::uint64_t columns = static_cast<std::uint32_t>(header.width);
    const std::uint64_t rows = static_cast<std::uint32_t>(header.height < 0 ? -header.height : header.height);
    return admit(columns, rows, imageBytes(columns * 3, rows), fileBytes, "bmp");
}

bool recognises(const FileHead& head, std::FILE*, PictureRecognition)
{
    return head.bytes[0] == 'B' && head.bytes[1] == 'M';
}

ReadStop read(std::FILE* file, const ReadContext& context, DecodedImage& image)
{
    const BmpHeader header = readHeader<BmpHeader>(file);
    logLine("bmp", "filesize: %d, width: %d, height: %d, bpp: %d", static_cast<int>(header.fileSize), header.width,
            header.height, header.bitsPerPixel);
    if (!acceptable(header, context.fileBytes)) return ReadStop::Refused;

    const bool topDown = header.height < 0;
    const auto columns = static_cast<std::uint32_t>(header.width);
    const auto rows = static_cast<std::uint32_t>(topDown ? -header.height : header.height);
    unsigned char* buffer = allocate(image, {columns, rows, 24}, columns * 3ull, "bmp");
    if (!buffer) return ReadStop::Refused;
    if (columns == 0 || rows == 0) return ReadStop::Whole;

    // Old writers leave the offset at zero; the pixels then follow the two headers.
    bool dataLeft = seekFromStart(file, header.pixelOffset >= BmpHeader::size ? header.pixelOffset : BmpHeader::size);
    const std::size_t rowBytes = std::size_t(columns) * 3;
    const std::size_t padBytes = (4 - rowBytes % 4) % 4;
    std::size_t bytesRead = 0;
    if (padBytes == 0 && !topDown) {
        // The stored rows are the buffer's rows: one read, far fewer system calls than a read
        // per row.
        bytesRead = dataLeft ? readOrZero(file, buffer, rowBytes * rows) : 0;
        if (!dataLeft) std::memset(buffer, 0, rowBytes * rows);
        swapRedBlue(buffer, (bytesRead + 2) / 3, 3);
        for (std::uint32_t r = 0; r < rows; ++r)
            context.reportProgress(r, rows);
    } else {
        for (std::uint32_t r = 0; r < rows; ++r) {
            unsigned char* row = buffer + rowBytes * (topDown ? rows - 1 - r : r);
            // After the end of the file the rows are zero, but progress is still reported for
            // every row.
            if (dataLeft) {
                const std::size_t got = readOrZero(file, row, rowBytes);
                bytesRead += got;
                dataLeft = got == rowBytes;
                unsigned char pad[4];
                if (dataLeft && padBytes > 0) std::fread(pad, 1, padBytes, file);
                swapRedBlue(row, columns, 3);
            } else {
                std::memset(row, 0, rowBytes);
            }
            context.reportProgress(r, rows);
        }
    }
    if (bytesRead == rowBytes * rows) return ReadStop::Whole;
    logWhy(context.recognition, "bmp", "file ends after %llu of its %llu pixel bytes; the rest are black",
           static_cast<unsigned long long>(bytesRead), static_cast<unsigned long long>(rowBytes * rows));
    return ReadStop::CutShort;
}

}  // namespace

const ImageFormat bmpFormat{"BMP", "bmp", nullptr, recognises, read};

}  // namespace demosystem

// The TGA format: files that end with the version 2 footer, and in the wide recognition also
// files without it whose header makes sense, as many tools write them. Read: true-colour pixels,
// uncompressed or run-length encoded (image type 10), from any of the four origins the image
// descriptor names. The strict recognition reads other kinds as uncompressed pixels in stored
// order; the wide one reads grey (types 3 and 11) as RGB (A), colour-mapped pictures (types 1
// and 9, 8-bit indices into a map of 24 or 32 bits) as RGB (A), and refuses the rest, saying so.
#include "image/imageFormat.h"

#include "image/fileReading.h"
#include "image/pixelBuffer.h"
#include "demosystem/log/log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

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

// The last 18 bytes of a version 2 TGA file: the signature and its terminating zero.
constexpr unsigned char tgaFooter[18] = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                                         'N', '-', 'X', 'F', 'I', 'L', 'E', '.', '\0'};

bool endsWithTgaFooter(std::FILE* file)
{
    unsigned char tail[sizeof tgaFooter] = {};
    return std::fseek(file, -static_cast<long>(sizeof tail), SEEK_END) == 0 &&
           std::fread(tail, 1, sizeof tail, file) == sizeof tail && std::memcmp(tail, tgaFooter, sizeof tail) == 0;
}

enum ImageType : std::uint8_t {
    colourMapped = 1,
    trueColour = 2,
    grey = 3,
    runLengthColourMapped = 9,
    runLengthTrueColour = 10,
    runLengthGrey = 11,
};
constexpr std::uint8_t rightToLeftBit = 0x10;
constexpr std::uint8_t topFirstBit = 0x20;

// A footerless file is taken for a TGA only when every field has a value the format defines and
// the file is long enough for what the header says comes before the pixels (for an uncompressed
// picture, the pixels too): random bytes and other formats' files almost never pass.
bool saneHeader(const TgaHeader& h, std::uint64_t fileBytes)
{
    const auto oneOf = [](unsigned value, std::initializer_list<unsigned> allowed) {
        return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
    };
    const bool mapped = h.imageType == colourMapped || h.imageType == runLengthColourMapped;
    const bool mapSane = h.colourMapType == 0 ? h.colourMapLength == 0 && !mapped
                                              : h.colourMapType == 1 && oneOf(h.colourMapEntryBits, {15, 16, 24, 32});
    if (!oneOf(h.imageType, {1, 2, 3, 9, 10, 11}) || !oneOf(h.bitsPerPixel, {8, 15, 16, 24, 32}) || !mapSane ||
        h.width == 0 || h.height == 0 || (h.descriptor & 0xc0) != 0 || (h.descriptor & 0x0f) > h.bitsPerPixel)
        return false;
    const std::uint64_t before =
        TgaHeader::size + h.idLength + std::uint64_t(h.colourMapLength) * ((h.colourMapEntryBits + 7) / 8);
    const std::uint64_t pixelBytes = std::uint64_t(h.width) * h.height * ((h.bitsPerPixel + 7) / 8);
    return fileBytes >= before + (h.imageType >= runLengthColourMapped ? 1 : pixelBytes);
}

bool recognises(const FileHead& head, std::FILE* file, PictureRecognition recognition)
{
    if (endsWithTgaFooter(file)) return true;
    if (recognition != PictureRecognition::Wide) return false;
    FieldReader fields(head.bytes);
    return saneHeader(TgaHeader::decode(fields), head.fileBytes);
}

// How the pixel data after the header is to be read, and what the buffer holds.
struct TgaLayout {
    std::size_t filePixelBytes;  // a pixel as stored
    std::uint16_t bitsPerPixel;  // a pixel in the buffer
    bool runLength;
    bool greyExpanded;  // grey (and alpha) as stored, R = G = B (and A) in the buffer
    bool mapped;        // indices into the colour map as stored, the map's colours in the buffer
    bool rightToLeft;
    bool topFirst;
    const char* refusal;  // why the wide recognition does not read it; null when it does
};

TgaLayout layoutOf(const TgaHeader& header, PictureRecognition recognition)
{
    const std::size_t pixelBytes = header.bitsPerPixel / 8;
    TgaLayout layout{pixelBytes,
                     header.bitsPerPixel,
                     header.imageType == runLengthTrueColour && pixelBytes > 0,
                     false,
                     false,
                     (header.descriptor & rightToLeftBit) != 0,
                     (header.descriptor & topFirstBit) != 0,
                     nullptr};
    if (recognition != PictureRecognition::Wide) return layout;
    const bool greyType = header.imageType == grey || header.imageType == runLengthGrey;
    const bool mappedType = header.imageType == colourMapped || header.imageType == runLengthColourMapped;
    layout.runLength = header.imageType >= runLengthColourMapped;
    if (greyType && (header.bitsPerPixel == 8 || header.bitsPerPixel == 16)) {
        layout.greyExpanded = true;
        layout.bitsPerPixel = header.bitsPerPixel == 8 ? 24 : 32;
    } else if (greyType) {
        layout.refusal = "grey pixels of this depth are not read";
    } else if (mappedType && header.colourMapType == 1 && header.bitsPerPixel == 8 &&
               (header.colourMapEntryBits == 24 || header.colourMapEntryBits == 32)) {
        layout.mapped = true;
        layout.bitsPerPixel = header.colourMapEntryBits;
    } else if (mappedType) {
        layout.refusal = "only 8-bit indices into a map of 24 or 32 bits are read";
    } else if (header.imageType != trueColour && header.imageType != runLengthTrueColour) {
        layout.refusal = "pictures of this image type are not read";
    } else if (header.bitsPerPixel != 24 && header.bitsPerPixel != 32) {
        layout.refusal = "true-colour pixels of this depth are not read";
    }
    return layout;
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

// Grey values (and alpha) at the start of the buffer, spread into R, G, B (and A) over all of
// it; from the last pixel backwards, so that no value is overwritten before it is read.
void expandGrey(unsigned char* buffer, std::size_t pixelCount, bool withAlpha)
{
    const std::size_t in = withAlpha ? 2 : 1;
    const std::size_t out = withAlpha ? 4 : 3;
    for (std::size_t i = pixelCount; i-- > 0;) {
        const unsigned char value = buffer[i * in];
        const unsigned char alpha = withAlpha ? buffer[i * in + 1] : 0;
        std::memset(buffer + i * out, value, 3);
        if (withAlpha) buffer[i * out + 3] = alpha;
    }
}

// The colour map's entries, stored B, G, R (, A), as R, G, B (, A).
std::vector<unsigned char> readColourMap(std::FILE* file, const TgaHeader& header)
{
    const std::size_t entryBytes = header.colourMapEntryBits / 8;
    std::vector<unsigned char> map(std::size_t(header.colourMapLength) * entryBytes);
    readOrZero(file, map.data(), map.size());
    swapRedBlue(map.data(), header.colourMapLength, entryBytes);
    return map;
}

// Indices at the start of the buffer replaced by their colours over all of it, from the last
// pixel backwards; an index outside the map, and a pixel the file did not deliver, is black.
void applyColourMap(unsigned char* buffer, std::size_t pixelCount, std::size_t delivered,
                    const std::vector<unsigned char>& map, std::size_t firstIndex, std::size_t entryBytes)
{
    for (std::size_t i = pixelCount; i-- > 0;) {
        const std::size_t index = buffer[i];
        unsigned char* out = buffer + i * entryBytes;
        if (i < delivered && index >= firstIndex && (index - firstIndex + 1) * entryBytes <= map.size())
            std::memcpy(out, map.data() + (index - firstIndex) * entryBytes, entryBytes);
        else
            std::memset(out, 0, entryBytes);
    }
}

ReadStop read(std::FILE* file, const ReadContext& context, DecodedImage& image)
{
    const TgaHeader header = readHeader<TgaHeader>(file);
    const TgaLayout layout = layoutOf(header, context.recognition);
    if (layout.bitsPerPixel != header.bitsPerPixel)
        logLine("tga", "width: %d, height: %d, bpp: %d (%d in the file)", header.width, header.height,
                layout.bitsPerPixel, header.bitsPerPixel);
    else
        logLine("tga", "width: %d, height: %d, bpp: %d", header.width, header.height, header.bitsPerPixel);
    if (layout.refusal) {
        logWhy(context.recognition, "tga", "image type %d, %d bits a pixel: %s", header.imageType, header.bitsPerPixel,
               layout.refusal);
        return ReadStop::Refused;
    }
    if (header.bitsPerPixel < 24 && !layout.greyExpanded && !layout.mapped)
        logLine("tga", "WARNING: tga-loading for BPP < 24 not implemented!");
    context.reportProgress(0, 1);

    const std::size_t pixelBytes = layout.bitsPerPixel / 8;
    const std::uint64_t rowBytes = std::uint64_t(header.width) * pixelBytes;
    if (!admit(header.width, header.height, imageBytes(rowBytes, header.height), context.fileBytes, "tga"))
        return ReadStop::Refused;
    unsigned char* buffer = allocate(image, {header.width, header.height, layout.bitsPerPixel}, rowBytes, "tga");
    if (!buffer) return ReadStop::Refused;

    skipForward(file, header.idLength);
    std::vector<unsigned char> colourMap;
    if (layout.mapped)
        colourMap = readColourMap(file, header);
    else
        skipForward(file, std::uint64_t(header.colourMapLength) * (header.colourMapEntryBits / 8));
    // What a short file leaves out is zero; the work after the read covers only the pixels that
    // were delivered.
    const std::size_t pixelCount = std::size_t(header.width) * header.height;
    std::size_t delivered = 0;
    if (layout.runLength) {
        delivered = decodeRunLength(file, buffer, pixelCount, layout.filePixelBytes);
    } else if (layout.filePixelBytes > 0) {
        const std::size_t got = readOrZero(file, buffer, pixelCount * layout.filePixelBytes);
        delivered = (got + layout.filePixelBytes - 1) / layout.filePixelBytes;  // a part pixel at the end counts
    }
    if (layout.greyExpanded)
        expandGrey(buffer, pixelCount, layout.filePixelBytes == 2);
    else if (layout.mapped)
        applyColourMap(buffer, pixelCount, delivered, colourMap, header.colourMapFirst, pixelBytes);
    else if (pixelBytes >= 3)
        swapRedBlue(buffer, delivered, pixelBytes);
    if (header.width > 0) {
        const std::uint64_t filledRows = (delivered + header.width - 1) / header.width;
        if (layout.rightToLeft) mirrorRows(buffer, pixelBytes, header.width, filledRows);
        if (layout.topFirst && header.height > 1) flipRows(buffer, rowBytes, header.height, filledRows);
    }
    context.reportProgress(1, 1);

    if (layout.filePixelBytes > 0 && delivered < pixelCount) {
        logWhy(context.recognition, "tga", "file ends after %llu of its %llu pixels; the rest are black",
               static_cast<unsigned long long>(delivered), static_cast<unsigned long long>(pixelCount));
        return ReadStop::CutShort;
    }
    if (header.bitsPerPixel >= 24 && !uploadable(image.layout))
        logWhy(context.recognition, "tga", "pixels of %d bits get no image", header.bitsPerPixel);
    return ReadStop::Whole;
}

}  // namespace

const ImageFormat tgaFormat{"TGA", "tga", "TGA without the version 2 footer", recognises, read};

}  // namespace demosystem

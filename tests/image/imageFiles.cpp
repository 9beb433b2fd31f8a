// Writers of the small test images; see imageFiles.h.
#include "tests/image/imageFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

// Builds BMP and TGA files by setting header bytes directly, and JPEG and PNG files by running
// libjpeg and libpng into memory. Each comes back as a byte vector, so a test can still damage or
// alter it before writing it to disk. The functions that alter a file work in place: one
// overwrites the size in a JPEG frame header, another the size in a PNG header chunk, after which
// the chunk's CRC is computed anew. The call list defined here is static, so it keeps growing
// across tests until one clears it.
std::vector<std::pair<float, int>> ProgressLog::calls;

namespace {

// Stores the lowest size bytes of value, lowest first, and drops the rest. The bytes must already
// exist, as nothing is appended: 78 in 4 bytes becomes 4e 00 00 00.
void putLittleEndian(Bytes& bytes, std::size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

Bytes bmpFile(const BmpHeader& header, const Bytes& data)
{
    // The data never starts before byte 54, but the header field keeps the offset as given. An
    // offset of 0 is thus stored as 0 with the data at 54, while 70 leaves 16 filler bytes.
    const std::size_t start = header.pixelOffset > 54 ? header.pixelOffset : 54;
    Bytes bytes(start, 0xee);
    std::fill(bytes.begin(), bytes.begin() + 54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 2, static_cast<std::uint32_t>(start + data.size()), 4);
    putLittleEndian(bytes, 10, header.pixelOffset, 4);
    putLittleEndian(bytes, 14, 40, 4);
    putLittleEndian(bytes, 18, static_cast<std::uint32_t>(header.width), 4);
    // The cast keeps the two's complement bits, so a height of -3, which marks rows stored top
    // first, is written as fd ff ff ff.
    putLittleEndian(bytes, 22, static_cast<std::uint32_t>(header.height), 4);
    putLittleEndian(bytes, 26, 1, 2);
    putLittleEndian(bytes, 28, header.bits, 2);
    putLittleEndian(bytes, 30, header.compression, 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes tgaFile(const TgaHeader& header, const Bytes& data)
{
    Bytes bytes(18, 0);
    bytes[0] = header.idLength;
    bytes[1] = header.colourMapLength > 0 ? 1 : 0;
    bytes[2] = header.imageType;
    putLittleEndian(bytes, 5, header.colourMapLength, 2);
    bytes[7] = header.colourMapEntryBits;
    putLittleEndian(bytes, 12, header.width, 2);
    putLittleEndian(bytes, 14, header.height, 2);
    bytes[16] = header.bits;
    bytes[17] = header.descriptor;
    bytes.insert(bytes.end(), header.idLength, 0xee);
    if (header.colourMap.empty())
        bytes.insert(bytes.end(), std::size_t(header.colourMapLength) * (header.colourMapEntryBits / 8), 0xee);
    else
        bytes.insert(bytes.end(), header.colourMap.begin(), header.colourMap.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (header.footer) {
        const char footer[26] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
        bytes.insert(bytes.end(), footer, footer + sizeof footer);
    }
    return bytes;
}

Bytes jpegFile(int width, int height, const Bytes& pixels, const JpegOptions& options)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = options.components;
    info.in_color_space = options.components == 1 ? JCS_GRAYSCALE : options.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (options.components == 4 && options.inks == JpegInks::adobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
    if (options.components == 4 && options.inks == JpegInks::plainCmyk) info.write_Adobe_marker = FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.write_JFIF_header = options.marker == JpegMarker::jfif ? TRUE : FALSE;
    if (options.components != 4) info.write_Adobe_marker = options.marker == JpegMarker::adobe ? TRUE : FALSE;
    if (options.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (options.marker == JpegMarker::exif) {
        // An APP1 segment as a camera's begins: the Exif name, then a TIFF header with no entries.
        static const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    }
    const std::size_t rowBytes = std::size_t(width) * options.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data() + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

}  // namespace

Bytes pngFile(int width, int height, const Bytes& rows, const PngOptions& options)
{
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test file");
    }
    png_set_write_fn(png, &bytes, appendToBytes, nullptr);
    png_set_IHDR(png, info, width, height, options.bitDepth, options.colourType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < options.paletteRgb.size(); i += 3)
        palette.push_back({options.paletteRgb[i], options.paletteRgb[i + 1], options.paletteRgb[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!options.transparency.empty())
        png_set_tRNS(png, info, options.transparency.data(), static_cast<int>(options.transparency.size()), nullptr);
    if (!options.transparentColour.empty()) {
        png_color_16 colour{};
        colour.gray = options.transparentColour[0];
        if (options.transparentColour.size() == 3) {
            colour.red = options.transparentColour[0];
            colour.green = options.transparentColour[1];
            colour.blue = options.transparentColour[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const std::size_t rowBytes = rows.size() / height;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y)
        rowPointers.push_back(const_cast<png_bytep>(rows.data() + y * rowBytes));
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void setJpegFrameSize(Bytes& jpeg, std::uint16_t width, std::uint16_t height)
{
    // The frame header: FF C0 (or C2), its length, the precision, then height and width.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            // Counted from the marker, bytes 2 and 3 are the length and 4 the precision. A height
            // of 60000 is 0xea60, stored as ea 60.
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            return;
        }
    throw std::runtime_error("no frame header in the JPEG");
}

void putBigEndian32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// chunkOffset points at the chunk's length field, which must be right already. The CRC covers the
// type and the data but not the length, and sits just behind the data: for a 13-byte header chunk
// at 8, that is offset 29.
void fixPngChunkCrc(Bytes& bytes, std::size_t chunkOffset)
{
    const std::uint32_t length = std::uint32_t(bytes[chunkOffset]) << 24 | std::uint32_t(bytes[chunkOffset + 1]) << 16 |
                                 std::uint32_t(bytes[chunkOffset + 2]) << 8 | bytes[chunkOffset + 3];
    const unsigned char* typeAndData = bytes.data() + chunkOffset + 4;
    const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, 4 + length));
    putBigEndian32(bytes, chunkOffset + 8 + length, crc);
}

void setPngSize(Bytes& png, std::uint32_t width, std::uint32_t height)
{
    // The signature, then the header chunk: length, type, and width and height first.
    constexpr std::size_t headerChunk = 8;
    putBigEndian32(png, headerChunk + 8, width);
    putBigEndian32(png, headerChunk + 12, height);
    fixPngChunkCrc(png, headerChunk);
}

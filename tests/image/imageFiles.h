// Small image files for the loader tests, written by the tests themselves: BMP and TGA byte by
// byte, JPEG and PNG through libjpeg and libpng. Also a recorder for progress calls.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tempFolder.h"

using Bytes = std::vector<unsigned char>;

// A BMP file: the 54-byte header, pixelOffset − 54 filler bytes, then data as given.
struct BmpHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 54;
};
Bytes bmpFile(const BmpHeader& header, const Bytes& data);

// A TGA file: the 18-byte header, the image ID field as filler bytes, the colour map (as given,
// or filler), the data, and the version 2 footer when asked.
struct TgaHeader {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bits = 24;
    std::uint8_t imageType = 2;
    std::uint8_t descriptor = 0;
    std::uint8_t idLength = 0;
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntryBits = 0;
    bool footer = true;
    Bytes colourMap = {};  // the colour map's bytes; filler when empty
};
Bytes tgaFile(const TgaHeader& header, const Bytes& data);

// How a file of 4 components stores its inks: as CMYK inverted the way Adobe's writers do it
// (with their APP14 marker, which libjpeg writes for such files), as plain CMYK without that
// marker, or as Adobe's YCCK.
enum class JpegInks { adobeCmyk, plainCmyk, adobeYcck };

// The marker a JPEG opens with after its start of image: JFIF's, or instead Exif's (what cameras
// and phones write), Adobe's, or none at all.
enum class JpegMarker { jfif, exif, adobe, none };

// A JPEG of the pixels (top row first, components bytes each: 1 grey, 3 RGB, 4 CMYK) at
// quality 100 without chroma subsampling, so flat colours come back within a few steps.
struct JpegOptions {
    int components = 3;
    bool progressive = false;
    JpegMarker marker = JpegMarker::jfif;
    JpegInks inks = JpegInks::adobeCmyk;
};
Bytes jpegFile(int width, int height, const Bytes& pixels, const JpegOptions& options = {});

// Changes the picture size that a JPEG's frame header claims.
void setJpegFrameSize(Bytes& jpeg, std::uint16_t width, std::uint16_t height);

// A PNG of the rows (top row first, as libpng takes them for the colour type and bit depth).
struct PngOptions {
    int colourType = 2;  // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned char> paletteRgb = {};    // for palette files: 3 bytes an entry
    std::vector<unsigned char> transparency = {};  // a tRNS chunk with these alphas when not empty
    // For grey and RGB files: a tRNS chunk naming this colour (1 or 3 samples) transparent.
    std::vector<std::uint16_t> transparentColour = {};
};
Bytes pngFile(int width, int height, const Bytes& rows, const PngOptions& options = {});

// Writes a big-endian 32-bit value, as PNG and JPEG store them, and mends a PNG chunk's CRC.
void putBigEndian32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void fixPngChunkCrc(Bytes& bytes, std::size_t chunkOffset);

// Changes the picture size that a PNG's header chunk claims, its CRC mended.
void setPngSize(Bytes& png, std::uint32_t width, std::uint32_t height);

// Every progress call, as (percent, slot).
struct ProgressLog {
    static std::vector<std::pair<float, int>> calls;
    static void record(float percent, int slot) { calls.emplace_back(percent, slot); }
};

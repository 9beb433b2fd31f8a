#pragma once
// Pictures as files, the one way for the tools, the benchmarks and the tests that need a
// well-formed one: PNG through libpng, 24-bit BMP by hand, and a file that is written whole or not
// at all. (Tests that craft damaged files build their bytes themselves.)

#include <cstdint>
#include <string>
#include <vector>

namespace demosystem {

// A picture in memory: rows of width × channels bytes without padding.
struct PictureRows {
    const std::uint8_t* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    unsigned channels = 3;        // 3: R, G, B; 4: R, G, B, A
    bool bottomRowFirst = false;  // as OpenGL reads a frame back
};

// zlib's level: 1 for captures, which write thousands of frames that need to be exact, not small.
constexpr int pngFastCompression = 1;
constexpr int pngDefaultCompression = -1;

// The picture as a PNG file, top row first; empty when libpng fails.
std::vector<std::uint8_t> encodePng(const PictureRows& picture, int compressionLevel = pngDefaultCompression);

// An RGB picture as an uncompressed 24-bit BMP file: bottom row first, rows padded to 4 bytes.
std::vector<std::uint8_t> encodeBmp(const PictureRows& picture);

// Writes `bytes` to a temporary name beside `path` and renames it, so that nothing half-written
// ever stands under the name; on failure returns false with the reason in `error` and leaves
// nothing behind.
bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace demosystem

// The readers' pixel buffer, its size rule and their progress reports; see pixelBuffer.h and
// imageFormat.h.
#include "image/pixelBuffer.h"

#include "image/imageFormat.h"
#include "demosystem/log/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace demosystem {

void ReadContext::reportProgress(double done, double total) const
{
    // Rounding down gives whole percentages: row 1 of 3 reports 33, and 100 appears only once done
    // reaches total. The total must not be zero.
    if (progress) progress(static_cast<float>(std::floor(done * 100.0 / total)), slot);
}

namespace pixelBuffer {

std::uint64_t imageBytes(std::uint64_t rowBytes, std::uint64_t rows)
{
    std::uint64_t bytes = 0;
    // An overflowing product becomes the largest value, so the size checks refuse it; a wrapped
    // product could be small enough to pass.
    return __builtin_mul_overflow(rowBytes, rows, &bytes) ? std::numeric_limits<std::uint64_t>::max() : bytes;
}

std::uint64_t mostBytesFor(std::uint64_t fileBytes)
{
    // A 100-byte file may claim 102400 bytes; from 1 MiB of file upwards the fixed cap decides.
    return std::min(maxImageBytes, imageBytes(maxBytesPerFileByte, fileBytes));
}

bool admit(std::uint64_t width, std::uint64_t height, std::uint64_t bytes, std::uint64_t fileBytes, const char* tag)
{
    const auto w = static_cast<unsigned long long>(width);
    const auto h = static_cast<unsigned long long>(height);
    // Tested before the file's share, which never exceeds maxImageBytes, so a picture over both
    // limits is reported as too large.
    if (bytes > maxImageBytes || bytes > std::numeric_limits<std::size_t>::max()) {
        logLine(tag, "image too large: %llu x %llu pixels, not loaded", w, h);
        return false;
    }
    if (bytes > mostBytesFor(fileBytes)) {
        logLine(tag, "image of %llu x %llu pixels larger than its file can hold, not loaded", w, h);
        return false;
    }
    return true;
}

unsigned char* allocate(DecodedImage& image, const PixelLayout& layout, std::uint64_t rowBytes, const char* tag)
{
    // Drops any earlier picture first, so a failure below leaves no old pixels or layout behind.
    image = {};
    const std::uint64_t bytes = imageBytes(rowBytes, layout.height);
    // malloc(0) may return null, which the next test would take for a failure.
    if (bytes <= maxImageBytes) image.pixels.reset(static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1)));
    if (!image.pixels) {
        logLine(tag, "out of memory for %llu x %llu pixels, not loaded", static_cast<unsigned long long>(layout.width),
                static_cast<unsigned long long>(layout.height));
        return nullptr;
    }
    image.layout = layout;
    // The image keeps ownership; the caller only writes through this pointer.
    return image.pixels.get();
}

void swapRedBlue(unsigned char* pixels, std::size_t pixelCount, std::size_t pixelBytes)
{
    // Fixed pixel sizes let the compiler vectorise the loop; 32-bit pixels go as whole words.
    if (pixelBytes == 4) {
        for (std::size_t i = 0; i < pixelCount; ++i) {
            std::uint32_t value;
            // Copying through memcpy lets pixels start at any address, aligned or not.
            std::memcpy(&value, pixels + 4 * i, 4);
            // On a little-endian machine bytes 10 20 30 40 (hex) load as 0x40302010 and become
            // 0x40102030, stored as 30 20 10 40.
            value = (value & 0xff00ff00u) | (value & 0xffu) << 16 | (value >> 16 & 0xffu);
            std::memcpy(pixels + 4 * i, &value, 4);
        }
    } else if (pixelBytes == 3) {
        for (std::size_t i = 0; i < pixelCount; ++i)
            std::swap(pixels[3 * i], pixels[3 * i + 2]);
    } else if (pixelBytes > 4) {
        // Pixels of one or two bytes match no branch and stay unchanged.
        for (std::size_t i = 0; i < pixelCount; ++i)
            std::swap(pixels[i * pixelBytes], pixels[i * pixelBytes + 2]);
    }
}

}  // namespace pixelBuffer

}  // namespace demosystem

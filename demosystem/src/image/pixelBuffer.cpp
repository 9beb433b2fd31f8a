// The readers' pixel buffer and its size rule; see pixelBuffer.h.
#include "image/pixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace demosystem::pixelBuffer {

std::uint64_t imageBytes(std::uint64_t rowBytes, std::uint64_t rows)
{
    std::uint64_t bytes = 0;
    return __builtin_mul_overflow(rowBytes, rows, &bytes) ? std::numeric_limits<std::uint64_t>::max() : bytes;
}

std::uint64_t mostBytesFor(std::uint64_t fileBytes)
{
    return std::min(maxImageBytes, imageBytes(maxBytesPerFileByte, fileBytes));
}

bool admit(std::uint64_t width, std::uint64_t height, std::uint64_t bytes, std::uint64_t fileBytes, const char* tag)
{
    const auto w = static_cast<unsigned long long>(width);
    const auto h = static_cast<unsigned long long>(height);
    if (bytes > maxImageBytes || bytes > std::numeric_limits<std::size_t>::max()) {
        std::printf("(%s) image too large: %llu x %llu pixels, not loaded\n", tag, w, h);
        return false;
    }
    if (bytes > mostBytesFor(fileBytes)) {
        std::printf("(%s) image of %llu x %llu pixels larger than its file can hold, not loaded\n", tag, w, h);
        return false;
    }
    return true;
}

unsigned char* allocate(ImageLoader& loader, std::uint64_t width, std::uint64_t height, std::uint64_t rowBytes,
                        const char* tag)
{
    release(loader);
    const std::uint64_t bytes = imageBytes(rowBytes, height);
    if (bytes <= maxImageBytes) loader.pixels = static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1));
    if (!loader.pixels)
        std::printf("(%s) out of memory for %llu x %llu pixels, not loaded\n", tag,
                    static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    return loader.pixels;
}

void release(ImageLoader& loader)
{
    std::free(loader.pixels);
    loader.pixels = nullptr;
}

void swapRedBlue(unsigned char* pixels, std::size_t pixelCount, std::size_t pixelBytes)
{
    // Fixed pixel sizes let the compiler vectorise the loop; 32-bit pixels go as whole words.
    if (pixelBytes == 4) {
        for (std::size_t i = 0; i < pixelCount; ++i) {
            std::uint32_t value;
            std::memcpy(&value, pixels + 4 * i, 4);
            value = (value & 0xff00ff00u) | (value & 0xffu) << 16 | (value >> 16 & 0xffu);
            std::memcpy(pixels + 4 * i, &value, 4);
        }
    } else if (pixelBytes == 3) {
        for (std::size_t i = 0; i < pixelCount; ++i)
            std::swap(pixels[3 * i], pixels[3 * i + 2]);
    } else if (pixelBytes > 4) {
        for (std::size_t i = 0; i < pixelCount; ++i)
            std::swap(pixels[i * pixelBytes], pixels[i * pixelBytes + 2]);
    }
}

void reportProgress(const ImageLoader& loader, double done, double total, int slot)
{
    if (loader.progressCallback) loader.progressCallback(static_cast<float>(std::floor(done * 100.0 / total)), slot);
}

}  // namespace demosystem::pixelBuffer

// The readers' shared helpers: size checks, buffers and short-file reads.
#include "image/imageBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace imageBuffer {

bool imageBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel, std::size_t& bytes)
{
    bytes = 0;
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(width, height, &product) || __builtin_mul_overflow(product, bytesPerPixel, &product) ||
        product > maxImageBytes || product > std::numeric_limits<std::size_t>::max())
        return false;
    bytes = static_cast<std::size_t>(product);
    return true;
}

unsigned char* allocatePixels(ImageLoader& loader, std::uint64_t width, std::uint64_t height, std::uint64_t rowBytes,
                              const char* tag)
{
    std::size_t bytes = 0;
    if (!imageBytes(rowBytes, height, 1, bytes)) {
        refuseTooLarge(loader, width, height, tag);
        return nullptr;
    }
    releasePixels(loader);
    loader.pixels = static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1));
    if (!loader.pixels)
        std::printf("(%s) out of memory for %llu x %llu pixels, not loaded\n", tag,
                    static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    return loader.pixels;
}

void releasePixels(ImageLoader& loader)
{
    std::free(loader.pixels);
    loader.pixels = nullptr;
}

void refuseTooLarge(ImageLoader& loader, std::uint64_t width, std::uint64_t height, const char* tag)
{
    releasePixels(loader);
    std::printf("(%s) image too large: %llu x %llu pixels, not loaded\n", tag, static_cast<unsigned long long>(width),
                static_cast<unsigned long long>(height));
}

void refuseLargerThanFile(ImageLoader& loader, std::uint64_t width, std::uint64_t height, const char* tag)
{
    releasePixels(loader);
    std::printf("(%s) image of %llu x %llu pixels larger than its file can hold, not loaded\n", tag,
                static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
}

std::size_t readOrZero(std::FILE* file, void* buffer, std::size_t count)
{
    const std::size_t got = std::fread(buffer, 1, count, file);
    if (got < count)
        std::fill(static_cast<unsigned char*>(buffer) + got, static_cast<unsigned char*>(buffer) + count, 0);
    return got;
}

std::uint64_t bytesLeft(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

bool seekFromStart(std::FILE* file, std::uint64_t offset)
{
    std::fseek(file, 0, SEEK_SET);
    if (offset <= bytesLeft(file) && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) return true;
    std::fseek(file, 0, SEEK_END);
    return false;
}

void skipForward(std::FILE* file, std::uint64_t count)
{
    if (count <= bytesLeft(file))
        std::fseek(file, static_cast<long>(count), SEEK_CUR);
    else
        std::fseek(file, 0, SEEK_END);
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

}  // namespace imageBuffer

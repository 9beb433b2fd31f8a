// Helpers that the four readers share: the size limit and allocation of the pixel buffer, reads
// that leave zeros where a file ends early, little-endian fields, progress reports.
// Internal to the image module.
#pragma once

#include "image/imageLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace imageBuffer {

// The largest pixel buffer a reader allocates: 1 GiB, as much as a 16384 × 16384 RGBA texture,
// which is more than OpenGL implementations commonly take anyway. The fuzz targets lower it so
// that inputs claiming huge pictures stay quick to run; nothing else changes it.
inline std::uint64_t maxImageBytes = std::uint64_t(1) << 30;

// The buffer size of a width × height image, false when the product overflows or passes
// maxImageBytes.
bool imageBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel, std::size_t& bytes);

// Releases the buffer the loader holds, then gives it a buffer of height rows of rowBytes for a
// width × height image (at least one byte, so an empty image still has one). The buffer is not
// cleared: the reader writes every byte, as zeros where the file runs short. When the size is
// refused or cannot be allocated, writes a console line with the reader's tag and returns null,
// leaving pixels none.
unsigned char* allocatePixels(ImageLoader& loader, std::uint64_t width, std::uint64_t height, std::uint64_t rowBytes,
                              const char* tag);

// Frees the loader's buffer, leaving pixels none.
void releasePixels(ImageLoader& loader);

// Refusals that never allocate: each releases the loader's buffer and writes its console line.
void refuseTooLarge(ImageLoader& loader, std::uint64_t width, std::uint64_t height, const char* tag);
void refuseLargerThanFile(ImageLoader& loader, std::uint64_t width, std::uint64_t height, const char* tag);

// Reads up to count bytes and zeroes what the file did not deliver; returns the bytes read.
std::size_t readOrZero(std::FILE* file, void* buffer, std::size_t count);

// Bytes from the current position to the end of the file, 0 when that cannot be told.
std::uint64_t bytesLeft(std::FILE* file);

// Moves to offset from the start; false (and the position at the end of the file) when the
// offset lies past the end, so the reads that follow deliver nothing.
bool seekFromStart(std::FILE* file, std::uint64_t offset);

// Moves forward by count bytes, stopping at the end of the file.
void skipForward(std::FILE* file, std::uint64_t count);

inline std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// B, G, R (, A) to R, G, B (, A): exchanges bytes 0 and 2 of each of pixelCount pixels.
void swapRedBlue(unsigned char* pixels, std::size_t pixelCount, std::size_t pixelBytes);

// Calls the loader's progress callback, when set, with floor(done × 100 / total).
void reportProgress(const ImageLoader& loader, double done, double total, int slot);

}  // namespace imageBuffer

// What the readers do with the pixels they hold: the one rule on how much a picture may claim,
// the decoded image's buffer and the channel exchange. Internal to the image module.
#pragma once

#include "demosystem/image/imageDecoding.h"

#include <cstddef>
#include <cstdint>

namespace demosystem::pixelBuffer {

// The size rule, the same for every reader, checked before anything is allocated. A read may
// hold (in its pixel buffer and in whatever its decoder keeps of the whole picture) at most
// maxBytesPerFileByte bytes for every byte of its file, and never more than maxImageBytes.
// Deflate, the strongest compression that our formats' real files use, makes at most 1032 bytes
// of one; a header that claims more than this describes a picture that its file cannot hold,
// and a file of a few bytes would otherwise cost gigabytes. Real pictures stay far below (the
// production's at 6 to 13, a flat-colour progressive JPEG at about 500), and a file cut short
// still loads, with zeros where it ends, while it holds a thousandth of its picture.
constexpr std::uint64_t maxBytesPerFileByte = 1024;
// 1 GiB, as much as a 16384 × 16384 RGBA texture, more than OpenGL implementations commonly take.
constexpr std::uint64_t maxImageBytes = std::uint64_t(1) << 30;

// The most a read of a file of fileBytes may hold, by the rule above.
std::uint64_t mostBytesFor(std::uint64_t fileBytes);

// rowBytes × rows, or the largest value when the product overflows.
std::uint64_t imageBytes(std::uint64_t rowBytes, std::uint64_t rows);

// True when a read that holds `bytes` may go ahead with a file of fileBytes. Otherwise writes
// the refusal with the reader's tag: "image too large" past maxImageBytes, "larger than its
// file can hold" past the file's share.
bool admit(std::uint64_t width, std::uint64_t height, std::uint64_t bytes, std::uint64_t fileBytes, const char* tag);

// Gives the image a buffer of layout.height × rowBytes (at least one byte, so an empty image
// still has one), not cleared: the reader writes every byte, as zeros where the file runs short.
// The layout is set with it. When the memory cannot be had, writes a console line with the
// reader's tag, leaves the image empty and returns null.
unsigned char* allocate(DecodedImage& image, const PixelLayout& layout, std::uint64_t rowBytes, const char* tag);

// B, G, R (, A) to R, G, B (, A): exchanges bytes 0 and 2 of each of pixelCount pixels.
void swapRedBlue(unsigned char* pixels, std::size_t pixelCount, std::size_t pixelBytes);

}  // namespace demosystem::pixelBuffer

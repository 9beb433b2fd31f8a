// The upload of decoded pixels into a texture; see imageDecoding.h.
#include "demosystem/image/imageDecoding.h"

#include "image/pixelBuffer.h"

#include <algorithm>
#include <vector>

namespace demosystem {

namespace {

// Uploads the levels below the full-size one, each pixel the mean of the 2 × 2 it stands for (the
// last row or column taken twice where a side is odd), down to 1 × 1. Made here rather than by the
// driver: a software renderer makes them by drawing, which first compiles its drawing code.
void uploadSmallerLevels(const unsigned char* pixels, std::uint32_t width, std::uint32_t height, unsigned channels,
                         GLenum format)
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> above, level;
    const unsigned char* source = pixels;
    for (GLint n = 1; width > 1 || height > 1; ++n) {
        const std::uint32_t smallWidth = std::max(1u, width / 2), smallHeight = std::max(1u, height / 2);
        level.resize(std::size_t(smallWidth) * smallHeight * channels);
        for (std::uint32_t y = 0; y < smallHeight; ++y) {
            const unsigned char* row0 = source + std::size_t(std::min(2 * y, height - 1)) * width * channels;
            const unsigned char* row1 = source + std::size_t(std::min(2 * y + 1, height - 1)) * width * channels;
            unsigned char* out = &level[std::size_t(y) * smallWidth * channels];
            for (std::uint32_t x = 0; x < smallWidth; ++x) {
                const std::size_t x0 = std::size_t(std::min(2 * x, width - 1)) * channels;
                const std::size_t x1 = std::size_t(std::min(2 * x + 1, width - 1)) * channels;
                for (unsigned c = 0; c < channels; ++c)
                    *out++ =
                        static_cast<unsigned char>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, n, GLint(format), GLsizei(smallWidth), GLsizei(smallHeight), 0, format,
                     GL_UNSIGNED_BYTE, level.data());
        above.swap(level);
        source = above.data();
        width = smallWidth;
        height = smallHeight;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

}  // namespace

void uploadImage(GLuint texture, const unsigned char* pixels, const PixelLayout& layout, const UploadOptions& options)
{
    const std::uint32_t width = layout.width;
    const std::uint32_t height = layout.height;
    glBindTexture(GL_TEXTURE_2D, texture);
    // A reader that stopped early or refused the picture leaves no pixels and, in the loader,
    // the previous image's layout: the texture then gets an image of that size without data,
    // but never one larger than a reader would accept.
    const bool sizeOk =
        pixelBuffer::imageBytes(std::uint64_t(width) * (layout.bitsPerPixel / 8), height) <= pixelBuffer::maxImageBytes;
    if (layout.bitsPerPixel == 24 && sizeOk) {
        // Rows are tightly packed; OpenGL's default alignment of 4 would read past the buffer
        // when a row is not a multiple of 4 bytes long.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        const bool packed = (width * 3) % 4 != 0;
        if (packed) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, pixels);
        if (packed) glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        if (options.mipmaps && pixels) uploadSmallerLevels(pixels, width, height, 3, GL_RGB);
    } else if (layout.bitsPerPixel == 32 && sizeOk) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
        if (options.mipmaps && pixels) uploadSmallerLevels(pixels, width, height, 4, GL_RGBA);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace demosystem

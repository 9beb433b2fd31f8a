// The loader itself: recognition by content, dispatch to the readers, and the texture upload.
#include "demosystem/image/imageLoader.h"

#include "image/fileReading.h"
#include "image/pixelBuffer.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace demosystem {

namespace {

// The last 18 bytes of a version 2 TGA file: the signature and its terminating zero.
constexpr unsigned char tgaFooter[18] = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                                         'N', '-', 'X', 'F', 'I', 'L', 'E', '.', '\0'};

bool endsWithTgaFooter(std::FILE* file)
{
    unsigned char tail[sizeof tgaFooter] = {};
    return std::fseek(file, -static_cast<long>(sizeof tail), SEEK_END) == 0 &&
           std::fread(tail, 1, sizeof tail, file) == sizeof tail && std::memcmp(tail, tgaFooter, sizeof tail) == 0;
}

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

ImageLoader::~ImageLoader() { std::free(pixels); }

bool ImageLoader::readForTexture(GLuint textureName, const char* path, int slot)
{
    std::printf("(imlo) loading file: %s into texture %d\n", path, static_cast<int>(textureName));
    return readImageFile(path, slot);
}

void ImageLoader::loadTexture(GLuint textureName, const char* path, int slot)
{
    if (readForTexture(textureName, path, slot)) uploadRead(textureName);
}

bool ImageLoader::reloadTexture(GLuint textureName, const char* path, int slot)
{
    const bool read = readForTexture(textureName, path, slot) && pixels && (bitsPerPixel == 24 || bitsPerPixel == 32);
    if (read) uploadRead(textureName);
    pixelBuffer::release(*this);
    return read;
}

void ImageLoader::uploadRead(GLuint textureName)
{
    glBindTexture(GL_TEXTURE_2D, textureName);
    // A reader that stopped early or refused the picture leaves no pixels and the previous
    // image's fields: the texture then gets an image of that size without data, but never one
    // larger than a reader would accept.
    const bool sizeOk =
        pixelBuffer::imageBytes(std::uint64_t(width) * (bitsPerPixel / 8), height) <= pixelBuffer::maxImageBytes;
    if (bitsPerPixel == 24 && sizeOk) {
        // Rows are tightly packed; OpenGL's default alignment of 4 would read past the buffer
        // when a row is not a multiple of 4 bytes long.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        const bool packed = (width * 3) % 4 != 0;
        if (packed) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, pixels);
        if (packed) glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        if (mipmaps && pixels) uploadSmallerLevels(pixels, width, height, 3, GL_RGB);
    } else if (bitsPerPixel == 32 && sizeOk) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
        if (mipmaps && pixels) uploadSmallerLevels(pixels, width, height, 4, GL_RGBA);
    }
    pixelBuffer::release(*this);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

bool ImageLoader::readImageFile(const char* path, int slot)
{
    std::FILE* file = fileReading::openRegularFile(path);
    if (!file) {
        std::printf("(imlo) sorry, couldnt open %s!\n", path);
        return false;
    }
    // A new read starts with no image held, so a buffer never outlives the read that made it.
    pixelBuffer::release(*this);

    // Bytes past the end of a short file stay zero and so match no test.
    unsigned char head[10] = {};
    fileReading::readOrZero(file, head, sizeof head);
    std::rewind(file);

    bool recognised = true;
    if (head[0] == 'B' && head[1] == 'M')
        readBmp(file, slot);
    else if (std::memcmp(head + 6, "JFIF", 4) == 0)
        readJpeg(file, slot);
    else if (png_sig_cmp(head, 0, 8) == 0)
        readPng(file, slot);
    else if (endsWithTgaFooter(file)) {
        std::rewind(file);
        readTga(file, slot);
    } else
        recognised = false;

    std::fclose(file);
    return recognised;
}

}  // namespace demosystem

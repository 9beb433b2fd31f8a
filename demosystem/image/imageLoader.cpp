// The loader itself: recognition by content, dispatch to the readers, and the texture upload.
#include "demosystem/image/imageLoader.h"

#include "demosystem/image/fileReading.h"
#include "demosystem/image/pixelBuffer.h"

#include <png.h>

// OpenGL 1.4's automatic mipmaps; headers of OpenGL 1.1 (Windows') lack the name.
#ifndef GL_GENERATE_MIPMAP
#define GL_GENERATE_MIPMAP 0x8191
#endif

#include <cstdlib>
#include <cstring>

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
    if (mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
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
    } else if (bitsPerPixel == 32 && sizeOk) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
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

// The loader itself: the front of the formats' table (imageFormats.cpp) and of the upload
// (textureUpload.cpp), keeping the fields of the image read last.
#include "demosystem/image/imageLoader.h"

#include <cstdlib>

using namespace demosystem;

ImageLoader::~ImageLoader() { std::free(pixels); }

DecodeOptions ImageLoader::decodeOptions(int slot) const { return {recognition, progressCallback, slot}; }

void ImageLoader::releasePixels()
{
    std::free(pixels);
    pixels = nullptr;
}

ReadStop ImageLoader::keep(ReadStop stop, DecodedImage& image)
{
    // A file that would not open leaves everything as it was; any other read starts with no
    // image held, so a buffer never outlives the read that made it.
    if (stop == ReadStop::NotOpened) return stop;
    releasePixels();
    if (image.pixels) {
        pixels = image.pixels.release();
        width = image.layout.width;
        height = image.layout.height;
        bitsPerPixel = image.layout.bitsPerPixel;
    }
    return stop;
}

bool ImageLoader::readImageFile(const char* path, int slot)
{
    DecodedImage image;
    return readerRan(keep(decodeImageFile(path, decodeOptions(slot), image), image));
}

bool ImageLoader::readForTexture(GLuint textureName, const char* path, int slot)
{
    DecodedImage image;
    return readerRan(keep(decodeForTexture(textureName, path, decodeOptions(slot), image), image));
}

void ImageLoader::loadTexture(GLuint textureName, const char* path, int slot)
{
    if (readForTexture(textureName, path, slot)) uploadRead(textureName);
}

bool ImageLoader::reloadTexture(GLuint textureName, const char* path, int slot)
{
    return reloadTexture(textureName, path, slot, UploadOptions{mipmaps});
}

bool ImageLoader::reloadTexture(GLuint textureName, const char* path, int slot, const UploadOptions& options)
{
    DecodedImage image;
    const ReadStop stop = keep(decodeForTexture(textureName, path, decodeOptions(slot), image), image);
    const bool whole = stop == ReadStop::Whole && pixels && uploadable({width, height, bitsPerPixel});
    if (whole) uploadRead(textureName, options);
    releasePixels();
    return whole;
}

void ImageLoader::uploadRead(GLuint textureName) { uploadRead(textureName, UploadOptions{mipmaps}); }

void ImageLoader::uploadRead(GLuint textureName, const UploadOptions& options)
{
    uploadImage(textureName, pixels, {width, height, bitsPerPixel}, options);
    releasePixels();
}

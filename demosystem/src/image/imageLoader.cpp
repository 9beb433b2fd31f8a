// The loader itself: the front of the formats' table (imageFormats.cpp) and of the upload
// (textureUpload.cpp), keeping the fields of the image read last.
#include "demosystem/image/imageLoader.h"

#include <cstdlib>

namespace demosystem {

ImageLoader::~ImageLoader() { std::free(pixels); }

DecodeOptions ImageLoader::decodeOptions(int slot) const { return {recognition, progressCallback, slot}; }

void ImageLoader::releasePixels()
{
    std::free(pixels);
    pixels = nullptr;
}

// A read starts with the image held, which it frees once the file is open: a buffer never
// outlives the read after the one that made it, and its memory is free for the next (a file that
// does not open leaves everything as it was).
DecodedImage ImageLoader::heldImage()
{
    DecodedImage image;
    image.pixels.reset(pixels);
    image.layout = {width, height, bitsPerPixel};
    pixels = nullptr;
    return image;
}

ReadStop ImageLoader::keep(ReadStop stop, DecodedImage& image)
{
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
    DecodedImage image = heldImage();
    return readerRan(keep(decodeImageFile(path, decodeOptions(slot), image), image));
}

bool ImageLoader::readForTexture(GLuint textureName, const char* path, int slot)
{
    DecodedImage image = heldImage();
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
    DecodedImage image = heldImage();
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

}  // namespace demosystem

// The image loader: reads a BMP, TGA, JPEG or PNG file (recognised by its content, never its
// name) into a pixel buffer and uploads it as level 0 of a named OpenGL texture. Every message
// is a console line tagged with its source; the loads return nothing else, so the console is
// where a failed load shows. Uploads need a current OpenGL context. The formats themselves are
// the image module's own (one file each, listed in one table); the loader is their front, built
// on the two halves in imageDecoding.h.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <type_traits>

#include "demosystem/image/imageDecoding.h"

namespace demosystem {

class ImageLoader {
public:
    // The image read last. The buffer is height rows of width pixels, bitsPerPixel / 8 bytes
    // each, tightly packed, bottom row first, channels R, G, B (, A). It lives from a reader's
    // allocation to the upload that releases it. A reader that stops before its buffer leaves
    // pixels none and the other three as the image before left them.
    unsigned char* pixels = nullptr;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint16_t bitsPerPixel = 0;
    ProgressCallback progressCallback = nullptr;
    // Whether an upload also makes the smaller levels and samples through them, for a picture
    // shown smaller than its size; off, the texture has its full-size level alone.
    bool mipmaps = false;
    // Which files are recognised and which of their variants read (recognition.h).
    PictureRecognition recognition = PictureRecognition::Strict;

    ImageLoader() = default;
    virtual ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Reads the file and uploads it into the texture, which stays bound afterwards.
    void loadTexture(GLuint textureName, const char* path, int slot);

    // Like loadTexture, for a picture loaded again while the program runs: one that cannot be
    // read whole (missing, unknown, damaged, cut short) leaves the texture as it was and gives
    // false. The second form uploads with the options given instead of the loader's own.
    bool reloadTexture(GLuint textureName, const char* path, int slot);
    bool reloadTexture(GLuint textureName, const char* path, int slot, const UploadOptions& options);

    // What loadTexture does before its upload: the loading line, then readImageFile. Tools that
    // check a file without an OpenGL context call it to show what the demo shows.
    bool readForTexture(GLuint textureName, const char* path, int slot);

    // Uploads the image read last into the texture, which stays bound, and releases its pixels;
    // with the loader's mipmaps, or with the options given.
    void uploadRead(GLuint textureName);
    void uploadRead(GLuint textureName, const UploadOptions& options);

    // True when a reader ran (whatever it met); false when the file cannot be opened or is
    // not recognised. The file is closed on every path.
    bool readImageFile(const char* path, int slot);

private:
    // The image held, handed to a read; then the read's image taken over as the image read
    // last (the fields stay as they were when it has no pixels), and the read's stop passed on.
    DecodedImage heldImage();
    ReadStop keep(ReadStop stop, DecodedImage& image);
    DecodeOptions decodeOptions(int slot) const;
    void releasePixels();
};

// Loads paths[i] into names[i] with slot i, in order, for i below count. The paths are checked at
// compile time, and a count larger than the number of paths given loads only the paths given.
template <typename... Paths>
void loadTextures(ImageLoader* loader, const GLuint* names, unsigned count, Paths... paths)
{
    static_assert((std::is_convertible_v<Paths, const char*> && ...), "loadTextures takes its paths as C strings");
    const char* const pathList[] = {static_cast<const char*>(paths)..., nullptr};
    const unsigned pathCount = sizeof...(Paths);
    for (unsigned i = 0; i < count && i < pathCount; ++i)
        loader->loadTexture(names[i], pathList[i], static_cast<int>(i));
}

}  // namespace demosystem

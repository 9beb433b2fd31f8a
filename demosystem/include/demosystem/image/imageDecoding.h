#pragma once
// A picture load in its two halves: decoding a file into memory, which any thread may do, and
// putting the decoded pixels into a texture, on the drawing thread with its OpenGL context. The
// ImageLoader (imageLoader.h) is the two together, keeping the fields of the image read last;
// a decoder thread, or a reload that must know whether a picture was read whole, calls them
// itself.

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "demosystem/image/recognition.h"

namespace demosystem {

// Called by the readers while they decode: a whole percentage from 0 to 100 and the slot of the
// running load.
using ProgressCallback = void (*)(float percent, int slot);

// Why a read stopped. Every stop but Whole has been said on the console, by the loader or by the
// decoding library.
enum class ReadStop {
    Whole,          // every pixel came from the file
    CutShort,       // the file ended or broke off within its pixels: the image holds what was read,
                    // the rest zero
    Refused,        // a variant or a size its reader does not take; no pixels
    Damaged,        // the decoding library rejected the file before its pixels; no pixels
    NotRecognised,  // no reader takes the file
    NotOpened,      // no regular file of that name could be opened
};

// True when a reader ran, whatever it met.
constexpr bool readerRan(ReadStop stop) { return stop != ReadStop::NotRecognised && stop != ReadStop::NotOpened; }

// The shape of a decoded picture: height rows of width pixels, bitsPerPixel / 8 bytes each,
// tightly packed, bottom row first, channels R, G, B (, A).
struct PixelLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
};

// Only RGB and RGBA pixels of 8 bits a channel become a texture image.
constexpr bool uploadable(const PixelLayout& layout) { return layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32; }

struct FreePixels {
    void operator()(unsigned char* pixels) const { std::free(pixels); }
};
// Allocated with malloc, so that the ImageLoader can take the pixels over as its own.
using PixelMemory = std::unique_ptr<unsigned char, FreePixels>;

// A decoded picture. A reader sets the pixels and the layout together, once it has its buffer;
// an image whose reader refused it or stopped before its pixels stays empty.
struct DecodedImage {
    PixelMemory pixels;
    PixelLayout layout;
};

struct DecodeOptions {
    PictureRecognition recognition = PictureRecognition::Strict;
    ProgressCallback progress = nullptr;  // when set, called with `slot` while the reader decodes
    int slot = 0;
};

// Opens the file, recognises its format by content and decodes it into `image`, which is emptied
// once the file is open (one that does not open leaves it as it was), with the readers' console
// lines. The file is closed on every path.
ReadStop decodeImageFile(const char* path, const DecodeOptions& options, DecodedImage& image);

// The loading line for the texture, then decodeImageFile: what a load does before its upload.
ReadStop decodeForTexture(GLuint texture, const char* path, const DecodeOptions& options, DecodedImage& image);

struct UploadOptions {
    // Also makes the smaller levels and samples through them, for a picture shown smaller than
    // its size; off, the texture has its full-size level alone.
    bool mipmaps = false;
};

// Binds the texture (it stays bound) and defines level 0 from the pixels when the layout is
// uploadable (without pixels, an image of that size whose contents are undefined, as a reader
// that stopped early leaves it), then sets the filters. Another layout defines no image and
// keeps the one the texture had. Needs the current OpenGL context.
void uploadImage(GLuint texture, const unsigned char* pixels, const PixelLayout& layout,
                 const UploadOptions& options = {});

}  // namespace demosystem

#pragma once
// A production's pictures as the render scale wants them. At scale 1 a picture loads from its own
// file exactly as the image loader always loaded it. Above scale 1 it loads from its larger file
// where it has one on disk (else from its own, with a console line saying so), and through
// mipmaps: a picture made for scale 4 is shown smaller than its size at every lower scale and at
// every distance a title flies from, and would shimmer sampled from its full-size level alone.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "demosystem/core/production.h"
#include "demosystem/image/imageLoader.h"

namespace demosystem {

// The file the picture loads from at `renderScale`: its larger one above scale 1 where it has one
// and that file is there, else its own.
const char* picturePath(const PictureFile& picture, double renderScale);

// The files the picture may load from at `renderScale`, which a change to either may alter: its
// own and, above scale 1, its larger one (null where it has none or the scale is 1).
std::array<const char*, 2> candidatePaths(const PictureFile& picture, double renderScale);

// Loads the picture into its texture for the render scale the frames are drawn at
// (platform::renderScale), with the image loader's console lines. Needs the current OpenGL context.
void loadPicture(const PictureFile& picture);

// The same for a picture loaded again while the program runs, by the image loader's reloadTexture:
// false, with the texture as it was, when the chosen file cannot be read whole. Loaded, it replaces
// what any LatePictures still holds for its texture, which an older decode would otherwise cover.
bool reloadPicture(const PictureFile& picture);

// Pictures a production first shows late, decoded on a thread of their own after the first frame
// while the first scenes play, so that large pictures cost the start-up little. Each is put
// into its texture on the drawing thread by `upload`, which the production calls before it draws
// one: the frames are those of a start-up that loads every picture itself, only a frame may wait.
// The files are chosen as loadPicture chooses them.
class LatePictures {
public:
    LatePictures();
    ~LatePictures();  // waits for the decoding to end
    LatePictures(const LatePictures&) = delete;
    LatePictures& operator=(const LatePictures&) = delete;

    // Takes the pictures to decode, in this order, at the current render scale; their texture
    // names must exist. Pictures taken before and not yet uploaded are dropped.
    void start(std::vector<const PictureFile*> pictures);

    // Puts the first `count` pictures into their textures, waiting for those not yet decoded, and
    // any later ones already decoded; keeps the texture bound before. The decoding starts at the
    // second call, or at the first that needs a picture. Needs the current OpenGL context.
    void upload(std::size_t count);

    // Starts the decoding if it has not started, and waits until the first `count` pictures are
    // decoded; uploads nothing. Returns how many are decoded by then.
    std::size_t decode(std::size_t count);

    // The texture was loaded again from its file (reloadPicture): the pictures not yet uploaded
    // into it are dropped, so that their older decode never covers it.
    void replaced(GLuint texture);

private:
    struct Decoded {
        const PictureFile* picture;
        std::unique_ptr<ImageLoader> loader;  // holds the pixels until the upload
        bool read = false;
        bool replaced = false;  // only the drawing thread reads and writes it
    };
    std::vector<Decoded> decoded;
    std::size_t decodedCount = 0;  // guarded by `mutex`, like every `read`
    std::size_t uploadedCount = 0;
    unsigned uploadCalls = 0;
    double scale = 1;
    bool stopping = false;  // guarded by `mutex`: the decoder ends after the picture it reads
    std::mutex mutex;
    std::condition_variable decodedMore;
    std::thread decoder;
    void stop();
};

}  // namespace demosystem

#pragma once
// Pictures a production first shows late, decoded on a thread of their own after the first frame
// while the first scenes play, so that large pictures cost the start-up little. Each is put
// into its texture on the drawing thread by `upload`, which the production calls before it draws
// one: the frames are those of a start-up that loads every picture itself, only a frame may wait.
// The files and the uploads are chosen as loadPicture chooses them (productionPictures.h), the
// recognition is the image loader's; the decoding holds no loader of its own and changes nothing
// of the image loader's.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "demosystem/core/production.h"
#include "demosystem/image/imageDecoding.h"

namespace demosystem {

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
        DecodedImage image;  // holds the pixels until the upload
        ReadStop stop = ReadStop::NotOpened;
        bool replaced = false;  // only the drawing thread reads and writes it
    };
    std::vector<Decoded> decoded;
    std::size_t decodedCount = 0;  // guarded by `mutex`, like every `stop` and `image`
    std::size_t uploadedCount = 0;
    unsigned uploadCalls = 0;
    double scale = 1;
    DecodeOptions decodeOptions;
    UploadOptions uploadOptions;
    bool stopping = false;  // guarded by `mutex`: the decoder ends after the picture it reads
    std::mutex mutex;
    std::condition_variable decodedMore;
    std::thread decoder;
    void stop();
};

}  // namespace demosystem

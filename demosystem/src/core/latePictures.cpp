// The late pictures' decoding thread and their uploads; see latePictures.h.

#include "demosystem/core/latePictures.h"

#include <GL/gl.h>

#include <algorithm>

#include "demosystem/core/demoSystem.h"
#include "core/latePictureRegistry.h"
#include "demosystem/core/productionPictures.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/platform/window.h"

namespace demosystem {

LatePictures::LatePictures() { latePictureRegistry::add(this); }

LatePictures::~LatePictures()
{
    stop();
    latePictureRegistry::remove(this);
}

void LatePictures::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    if (decoder.joinable()) decoder.join();
    decoded.clear();
    decodedCount = uploadedCount = 0;
    uploadCalls = 0;
    stopping = false;
}

void LatePictures::start(std::vector<const PictureFile*> pictures)
{
    stop();
    scale = platform::renderScale();
    // Without progress reports, which are the start-up's: these pictures load after it.
    decodeOptions = {imageLoader ? imageLoader->recognition : PictureRecognition::Strict, nullptr, 0};
    uploadOptions = pictureUploadOptions(scale);
    for (const PictureFile* picture : pictures)
        decoded.push_back({picture, {}, ReadStop::NotOpened, false});
}

void LatePictures::upload(std::size_t count)
{
    // Not before the second call unless a picture is needed at once: the first frame is drawn
    // before the decoding competes with it.
    if (!decoder.joinable() && uploadedCount < decoded.size() && count == 0 && uploadCalls++ == 0) return;
    const std::size_t ready = decode(count);
    if (uploadedCount >= ready) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (; uploadedCount < ready; ++uploadedCount) {
        Decoded& entry = decoded[uploadedCount];
        // What loadTexture does after its read: a file that could not be opened or recognised
        // uploads nothing.
        if (readerRan(entry.stop) && !entry.replaced)
            uploadImage(*entry.picture->texture, entry.image.pixels.get(), entry.image.layout, uploadOptions);
        entry.image = {};
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

std::size_t LatePictures::decode(std::size_t count)
{
    const auto read = [this](const PictureFile& picture, DecodedImage& image) {
        DecodeOptions options = decodeOptions;
        options.slot = picture.slot;
        return decodeForTexture(*picture.texture, chosenPicturePath(picture, scale), options, image);
    };
#ifdef __EMSCRIPTEN__
    // A web page has one thread (a second would need the host to isolate the page): one picture
    // more at each call, and at once those that are needed now.
    for (const std::size_t wanted = std::max(count, decodedCount + 1); decodedCount < std::min(wanted, decoded.size());
         ++decodedCount) {
        Decoded& entry = decoded[decodedCount];
        entry.stop = read(*entry.picture, entry.image);
    }
    return decodedCount;
#else
    if (!decoder.joinable() && uploadedCount < decoded.size())
        decoder = std::thread([this, read] {
            for (Decoded& entry : decoded) {
                DecodedImage image;
                const ReadStop stop = read(*entry.picture, image);
                const std::lock_guard<std::mutex> lock(mutex);
                entry.image = std::move(image);
                entry.stop = stop;
                ++decodedCount;
                decodedMore.notify_one();
                if (stopping) return;
            }
        });
    std::unique_lock<std::mutex> lock(mutex);
    decodedMore.wait(lock, [&] { return decodedCount >= std::min(count, decoded.size()); });
    return decodedCount;
#endif
}

void LatePictures::replaced(GLuint texture)
{
    for (std::size_t i = uploadedCount; i < decoded.size(); ++i)
        if (*decoded[i].picture->texture == texture) decoded[i].replaced = true;
}

}  // namespace demosystem

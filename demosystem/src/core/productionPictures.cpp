// The choice of a picture's file by the render scale, and the late pictures' decoding thread; see
// productionPictures.h.

#include "demosystem/core/productionPictures.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/platform/window.h"

namespace demosystem {

namespace {

bool largerWanted(const PictureFile& picture, double renderScale) { return renderScale > 1 && picture.largerPath; }

bool fileThere(const char* path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The file chosen for the render scale, saying so when the larger one is missing.
const char* chosenPath(const PictureFile& picture, double scale)
{
    const char* path = picturePath(picture, scale);
    if (largerWanted(picture, scale) && path != picture.largerPath)
        std::printf("(imlo) no %s for scale %g, using %s\n", picture.largerPath, scale, path);
    return path;
}

// Every LatePictures there is, for reloadPicture to reach; made and used on the drawing thread.
std::vector<LatePictures*>& livingLatePictures()
{
    static std::vector<LatePictures*> living;
    return living;
}

// Runs `load` on the file chosen for the current render scale, with the loader sampling through
// mipmaps above scale 1.
template <typename Load>
bool loadChosen(const PictureFile& picture, Load load)
{
    const double scale = platform::renderScale();
    const char* path = chosenPath(picture, scale);
    const bool mipmaps = imageLoader->mipmaps;
    imageLoader->mipmaps = mipmaps || scale > 1;
    const bool loaded = load(path);
    imageLoader->mipmaps = mipmaps;
    return loaded;
}

}  // namespace

const char* picturePath(const PictureFile& picture, double renderScale)
{
    return largerWanted(picture, renderScale) && fileThere(picture.largerPath) ? picture.largerPath : picture.path;
}

std::array<const char*, 2> candidatePaths(const PictureFile& picture, double renderScale)
{
    return {picture.path, largerWanted(picture, renderScale) ? picture.largerPath : nullptr};
}

void loadPicture(const PictureFile& picture)
{
    loadChosen(picture, [&picture](const char* path) {
        imageLoader->loadTexture(*picture.texture, path, picture.slot);
        return true;
    });
}

bool reloadPicture(const PictureFile& picture)
{
    const bool loaded = loadChosen(picture, [&picture](const char* path) {
        return imageLoader->reloadTexture(*picture.texture, path, picture.slot);
    });
    if (loaded)
        for (LatePictures* late : livingLatePictures())
            late->replaced(*picture.texture);
    return loaded;
}

LatePictures::LatePictures() { livingLatePictures().push_back(this); }

LatePictures::~LatePictures()
{
    stop();
    auto& living = livingLatePictures();
    living.erase(std::find(living.begin(), living.end(), this));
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
    for (const PictureFile* picture : pictures) {
        decoded.push_back({picture, std::make_unique<ImageLoader>()});
        decoded.back().loader->mipmaps = scale > 1;
    }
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
        // What loadTexture does after its read: a file that could not be opened uploads nothing.
        if (entry.read && !entry.replaced) entry.loader->uploadRead(*entry.picture->texture);
        entry.loader.reset();
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

std::size_t LatePictures::decode(std::size_t count)
{
#ifdef __EMSCRIPTEN__
    // A page has one thread (a second would need the host to isolate it): one picture more at
    // each call, and at once those that are needed now.
    for (const std::size_t wanted = std::max(count, decodedCount + 1); decodedCount < std::min(wanted, decoded.size());
         ++decodedCount) {
        Decoded& entry = decoded[decodedCount];
        entry.read = entry.loader->readForTexture(*entry.picture->texture, chosenPath(*entry.picture, scale),
                                                  entry.picture->slot);
    }
    return decodedCount;
#else
    if (!decoder.joinable() && uploadedCount < decoded.size())
        decoder = std::thread([this] {
            for (Decoded& entry : decoded) {
                const PictureFile& picture = *entry.picture;
                const bool read =
                    entry.loader->readForTexture(*picture.texture, chosenPath(picture, scale), picture.slot);
                const std::lock_guard<std::mutex> lock(mutex);
                entry.read = read;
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

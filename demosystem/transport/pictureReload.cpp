// The picture reload; see pictureReload.h.
//
// An image editor saves in place (the file is written and closed) or writes a new file and
// renames it over the old one; a removed picture is a deletion or a rename away. Those four
// events name every change a viewer would see.

#include "demosystem/transport/pictureReload.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "productions/kelvador/startUp.h"

namespace {

const char* const pictureFolders[] = {"data", "data/text"};
constexpr std::uint32_t changeEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;

const PictureFile* pictureAt(const std::string& path)
{
    for (const PictureFile& picture : pictureFiles)
        if (path == picture.path) return &picture;
    return nullptr;
}

}  // namespace

PictureWatcher::~PictureWatcher()
{
    if (descriptor >= 0) close(descriptor);
}

bool PictureWatcher::start()
{
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        std::printf("(dev) pictures are not watched: %s\n", std::strerror(errno));
        return false;
    }
    for (unsigned i = 0; i < 2; ++i) {
        folderWatches[i] = inotify_add_watch(descriptor, pictureFolders[i], changeEvents);
        if (folderWatches[i] < 0) std::printf("(dev) %s is not watched: %s\n", pictureFolders[i], std::strerror(errno));
    }
    return true;
}

int PictureWatcher::reloadChanged()
{
    if (descriptor < 0) return 0;
    std::set<const PictureFile*> changed;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t length = read(descriptor, events, sizeof events);
        if (length <= 0) break;  // nothing more waiting (EAGAIN), or the watch is gone
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            for (unsigned i = 0; i < 2; ++i)
                if (event->wd == folderWatches[i] && event->len > 0)
                    if (const PictureFile* picture = pictureAt(std::string(pictureFolders[i]) + "/" + event->name))
                        changed.insert(picture);
        }
    }
    // A picture whose texture a later one of the table loads again never shows (the last two
    // titles share the default texture): those later ones are loaded again after it, so the
    // texture ends as the start-up leaves it.
    for (const PictureFile* picture : std::set<const PictureFile*>(changed))
        for (const PictureFile& later : pictureFiles)
            if (&later > picture && *later.texture == *picture->texture) changed.insert(&later);

    for (const PictureFile* picture : changed)  // in the order of the table
        if (!imageLoader->reloadTexture(*picture->texture, picture->path, picture->slot))
            std::printf("(dev) %s could not be loaded again; the picture stays as it was\n", picture->path);
    return int(changed.size());
}

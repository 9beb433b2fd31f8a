// The picture folders watched with inotify; see pictureReload.h.
//
// An image editor saves in place (the file is written and closed) or writes a new file and
// renames it over the old one; a removed picture is a deletion or a rename away. Those four
// events name every change a viewer would see.

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "production/pictureReload.h"
#include "production/startUp.h"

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

struct PictureWatcher::Watch {
    int descriptor = -1;
    int folderWatches[2] = {-1, -1};  // one per folder of pictureFolders

    ~Watch()
    {
        if (descriptor >= 0) close(descriptor);
    }
};

PictureWatcher::PictureWatcher() = default;
PictureWatcher::~PictureWatcher() = default;

bool PictureWatcher::start()
{
    watch = std::make_unique<Watch>();
    watch->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->descriptor < 0) {
        std::printf("(dev) pictures are not watched: %s\n", std::strerror(errno));
        return false;
    }
    for (unsigned i = 0; i < 2; ++i) {
        watch->folderWatches[i] = inotify_add_watch(watch->descriptor, pictureFolders[i], changeEvents);
        if (watch->folderWatches[i] < 0)
            std::printf("(dev) %s is not watched: %s\n", pictureFolders[i], std::strerror(errno));
    }
    return true;
}

std::set<const PictureFile*> PictureWatcher::changedPictures()
{
    std::set<const PictureFile*> changed;
    if (!watch || watch->descriptor < 0) return changed;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t length = read(watch->descriptor, events, sizeof events);
        if (length <= 0) break;  // nothing more waiting (EAGAIN), or the watch is gone
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            for (unsigned i = 0; i < 2; ++i)
                if (event->wd == watch->folderWatches[i] && event->len > 0)
                    if (const PictureFile* picture = pictureAt(std::string(pictureFolders[i]) + "/" + event->name))
                        changed.insert(picture);
        }
    }
    return changed;
}

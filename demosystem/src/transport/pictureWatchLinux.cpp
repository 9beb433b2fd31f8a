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
#include <vector>

#include "demosystem/core/production.h"
#include "demosystem/core/productionPictures.h"
#include "platform/paths.h"
#include "demosystem/platform/window.h"
#include "demosystem/transport/pictureReload.h"

namespace demosystem {

namespace {

constexpr std::uint32_t changeEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;

}  // namespace

struct PictureWatcher::Watch {
    struct Folder {
        std::string path;
        int watch;
    };
    int descriptor = -1;
    std::vector<Folder> folders;

    ~Watch()
    {
        if (descriptor >= 0) close(descriptor);
    }
};

PictureWatcher::PictureWatcher() = default;
PictureWatcher::~PictureWatcher() = default;

bool PictureWatcher::start(const Production& watched)
{
    production = &watched;
    watch = std::make_unique<Watch>();
    watch->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->descriptor < 0) {
        std::printf("(dev) pictures are not watched: %s\n", std::strerror(errno));
        return false;
    }
    std::set<std::string> paths;
    for (std::size_t i = 0; i < watched.pictureCount; ++i)
        for (const char* file : candidatePaths(watched.pictures[i], platform::renderScale()))
            if (file) paths.insert(platform::folderOf(file));
    for (const std::string& path : paths) {
        const int folderWatch = inotify_add_watch(watch->descriptor, path.c_str(), changeEvents);
        if (folderWatch < 0) std::printf("(dev) %s is not watched: %s\n", path.c_str(), std::strerror(errno));
        watch->folders.push_back({path, folderWatch});
    }
    return true;
}

std::set<const PictureFile*> PictureWatcher::changedPictures()
{
    std::set<const PictureFile*> changed;
    if (!watch || watch->descriptor < 0) return changed;
    const double scale = platform::renderScale();
    const auto pictureAt = [this, scale](const std::string& path) -> const PictureFile* {
        for (std::size_t i = 0; i < production->pictureCount; ++i)
            for (const char* file : candidatePaths(production->pictures[i], scale))
                if (file && path == file) return &production->pictures[i];
        return nullptr;
    };
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t length = read(watch->descriptor, events, sizeof events);
        if (length <= 0) break;  // nothing more waiting (EAGAIN), or the watch is gone
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            for (const Watch::Folder& folder : watch->folders)
                if (event->wd == folder.watch && event->len > 0)
                    if (const PictureFile* picture = pictureAt(folder.path + "/" + event->name))
                        changed.insert(picture);
        }
    }
    return changed;
}

}  // namespace demosystem

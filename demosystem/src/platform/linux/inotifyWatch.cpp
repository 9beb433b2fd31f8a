// The file watch with inotify (fileWatch.h): one watch on each folder that holds a watched file.
//
// An image editor saves in place (the file is written and closed) or writes a new file and
// renames it over the old one; a removed file is a deletion or a rename away. Those four events
// name every change a viewer would see.

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "demosystem/platform/fileWatch.h"
#include "platform/paths.h"

namespace demosystem::platform {
namespace {

constexpr std::uint32_t changeEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;

}  // namespace

struct FileWatch::System {
    int descriptor = -1;
    // For each watched folder's watch: the names in it that are watched, and the files they are.
    std::map<int, std::map<std::string, std::string>> files;

    ~System()
    {
        if (descriptor >= 0) close(descriptor);
    }
};

FileWatch::FileWatch() = default;
FileWatch::~FileWatch() = default;

bool FileWatch::start(const std::vector<std::string>& files, std::string& why, std::vector<Refusal>& refused)
{
    system = std::make_unique<System>();
    system->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (system->descriptor < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::map<std::string, std::map<std::string, std::string>> byFolder;
    for (const std::string& file : files) {
        byFolder[folderOf(file)][std::filesystem::path(file).filename().string()] = file;
    }
    for (auto& [folder, names] : byFolder) {
        const int watch = inotify_add_watch(system->descriptor, folder.c_str(), changeEvents);
        if (watch < 0)
            refused.push_back({folder, std::strerror(errno)});
        else  // one folder named two ways has one watch
            system->files[watch].insert(names.begin(), names.end());
    }
    return true;
}

std::set<std::string> FileWatch::changed()
{
    std::set<std::string> changed;
    if (!system || system->descriptor < 0) return changed;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t length = read(system->descriptor, events, sizeof events);
        if (length <= 0) break;  // nothing more waiting (EAGAIN), or the watch is gone
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            const auto folder = system->files.find(event->wd);
            if (folder == system->files.end()) continue;
            if (const auto file = folder->second.find(event->name); file != folder->second.end())
                changed.insert(file->second);
        }
    }
    return changed;
}

}  // namespace demosystem::platform

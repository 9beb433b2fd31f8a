#pragma once
// Watches files for changes on disk: written in place, replaced by a rename, removed. Each
// system watches its own way (linux/: inotify on the files' folders; windows/: the files'
// modification times, asked at each look); what a change means is the caller's to say.

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace demosystem::platform {

class FileWatch {
public:
    // A folder the system would not watch, and why; its files are not watched.
    struct Refusal {
        std::string folder;
        std::string reason;
    };

    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Starts watching `files`, as named (a file that is not there yet is watched for its
    // coming). False, with the reason in `why`, when the system gives no watch at all.
    bool start(const std::vector<std::string>& files, std::string& why, std::vector<Refusal>& refused);

    // The watched files that changed since the last call (or the start), each named once however
    // often it changed, as `start` was given it. Never waits.
    std::set<std::string> changed();

private:
    struct System;  // the system's own
    std::unique_ptr<System> system;
};

}  // namespace demosystem::platform

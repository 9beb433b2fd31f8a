#pragma once
// Another program run as a child process, started with an argument vector and never through a
// shell, so no argument can change what runs; its standard input may be a pipe that the parent
// writes (demo-capture feeds ffmpeg its frames so). Its standard output and error are the
// parent's.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace demosystem::platform {

class ChildProcess {
public:
    // Whether a program of that name is on the PATH, as `start` would find it.
    static bool onPath(const char* program);

    ChildProcess();
    ~ChildProcess();  // ends a child that still runs, as `stop` does
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `arguments[0]` (looked for on the PATH unless it names a folder) with `arguments`;
    // with `pipeInput` its standard input is a pipe that `write` fills. False, with the system's
    // reason in `why`, when it cannot be started. One child at a time.
    bool start(const std::vector<std::string>& arguments, bool pipeInput, std::string& why);

    // Writes all `count` bytes into the pipe, waiting while the child is slow; false when the
    // child no longer reads (it ended), never a signal.
    bool write(const void* bytes, std::size_t count);

    // Closes the pipe, so the child sees the end of its input, and waits until it ends: true when
    // it ended by itself with exit code 0.
    bool finish();

    // Ends the child at once and waits for it; nothing when none runs.
    void stop();

    bool running() const;

private:
    struct System;  // the system's own
    std::unique_ptr<System> system;
};

}  // namespace demosystem::platform

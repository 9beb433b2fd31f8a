// The child process on Linux (childProcess.h): posix_spawnp with the pipe's reading end as the
// child's standard input. The writing end is closed on exec, so a later child never holds it
// open, and a write into a pipe the child has left fails instead of raising SIGPIPE.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "demosystem/platform/childProcess.h"

extern char** environ;

namespace demosystem::platform {

struct ChildProcess::System {
    pid_t child = -1;
    int input = -1;  // the pipe's writing end, or -1

    void closeInput()
    {
        if (input >= 0) close(input);
        input = -1;
    }
};

bool ChildProcess::onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

ChildProcess::ChildProcess() : system(std::make_unique<System>()) {}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& arguments, bool pipeInput, std::string& why)
{
    // A write into a pipe whose child has gone then fails with EPIPE instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    int fds[2] = {-1, -1};
    if (pipeInput && pipe(fds) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (pipeInput) fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeInput) {
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    const int spawned = posix_spawnp(&system->child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeInput) close(fds[0]);
    if (spawned != 0) {
        if (pipeInput) close(fds[1]);
        system->child = -1;
        why = std::strerror(spawned);
        return false;
    }
    system->input = pipeInput ? fds[1] : -1;
    return true;
}

bool ChildProcess::write(const void* bytes, std::size_t count)
{
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(system->input, static_cast<const char*>(bytes) + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += std::size_t(n);
    }
    return true;
}

bool ChildProcess::finish()
{
    system->closeInput();
    if (system->child <= 0) return false;
    int status = 0;
    const bool ended = waitpid(system->child, &status, 0) == system->child;
    system->child = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ChildProcess::stop()
{
    system->closeInput();
    if (system->child > 0) {
        kill(system->child, SIGTERM);
        waitpid(system->child, nullptr, 0);
    }
    system->child = -1;
}

bool ChildProcess::running() const { return system->child > 0; }

}  // namespace demosystem::platform

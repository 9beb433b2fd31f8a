// The ffmpeg child runs with an argument vector, never through a shell, and every file name goes
// to it behind "file:", so no name can change what it does: not through the shell, not read as
// an option ("-y.mp4"), not as another protocol ("http:…").

#include "tools/capture/videoEncoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

// Feeds raw frames through a pipe to an ffmpeg child that writes a temporary file, renamed once
// the child exits with status 0. After a successful start come the addFrame calls, then finish, or
// abandon to give up. The pipe's write end and the child's process id carry the state between
// calls, and -1 in either means there is nothing to close or reap.
extern char** environ;

bool VideoEncoder::ffmpegAvailable()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/ffmpeg").c_str(), X_OK) == 0) return true;
    return false;
}

bool VideoEncoder::start(const std::string& path, unsigned width, unsigned height, unsigned framesPerSecond,
                         const std::string& audioPath, double audioStartSeconds, std::string& error)
{
    path_ = path;
    partialPath_ = path + ".part";
    // At 640 × 480 this is 921600 bytes; ffmpeg cuts the stream into frames by size alone, so each
    // frame must have exactly this length.
    frameBytes_ = std::size_t(width) * height * 3;

    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(framesPerSecond);
    char audioStart[32];
    std::snprintf(audioStart, sizeof audioStart, "%.6f", audioStartSeconds);
    std::vector<std::string> arguments = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                          "-f",     "rawvideo",     "-pix_fmt",  "rgb24", "-s",       size,
                                          "-r",     rate,           "-i",        "-"};
    // Placed before its input, -ss seeks in the soundtrack and leaves the frames alone; -shortest
    // ends the video with the shorter stream.
    if (!audioPath.empty())
        arguments.insert(arguments.end(), {"-ss", audioStart, "-i", "file:" + audioPath, "-map", "0:v:0", "-map",
                                           "1:a:0", "-c:a", "aac", "-b:a", "192k", "-shortest"});
    // The format is named because ffmpeg cannot tell it from the ".part" ending.
    arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
                                       "-movflags", "+faststart", "-f", "mp4", "file:" + partialPath_});
    // These pointers reach into the strings of arguments, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        return false;
    }
    // If the child inherited the write end, it would never see its input end, and finish would
    // wait forever.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned = posix_spawnp(&ffmpeg_, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    // posix_spawnp returns its error number, so the message uses that and not errno.
    if (spawned != 0) {
        close(fds[1]);
        ffmpeg_ = -1;
        error = std::string("cannot start ffmpeg: ") + std::strerror(spawned);
        return false;
    }
    pipe_ = fds[1];
    return true;
}

bool VideoEncoder::addFrame(const std::uint8_t* rgb, std::string& error)
{
    std::size_t written = 0;
    while (written < frameBytes_) {
        // A pipe may take only part of a frame, so the loop goes on from the bytes already
        // written.
        const ssize_t n = write(pipe_, rgb + written, frameBytes_ - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "ffmpeg stopped taking frames";
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

bool VideoEncoder::finish(std::string& error)
{
    // Closing the pipe tells ffmpeg that the frames are over; waiting first would leave both
    // processes waiting for each other.
    close(pipe_);
    pipe_ = -1;
    int status = 0;
    waitpid(ffmpeg_, &status, 0);
    ffmpeg_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "ffmpeg could not make the video";
        std::remove(partialPath_.c_str());
        return false;
    }
    if (std::rename(partialPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        std::remove(partialPath_.c_str());
        return false;
    }
    return true;
}

// Does nothing after finish or a failed start, so the destructor can call it every time. The child
// is reaped before its file is removed, so it cannot still be writing.
void VideoEncoder::abandon()
{
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    if (ffmpeg_ > 0) {
        kill(ffmpeg_, SIGTERM);
        waitpid(ffmpeg_, nullptr, 0);
        std::remove(partialPath_.c_str());
    }
    ffmpeg_ = -1;
}

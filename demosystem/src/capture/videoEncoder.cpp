// The ffmpeg child runs with an argument vector, never through a shell, and every file name goes
// to it behind "file:", so no name can change what it does: not through the shell, not read as
// an option ("-y.mp4"), not as another protocol ("http:…").

#include "demosystem/capture/videoEncoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

// Handed to posix_spawnp, so that ffmpeg runs with this program's own environment.
extern char** environ;

namespace demosystem {

namespace {

// Long enough that the cut does not click, short enough that it is not heard as a fade-out.
constexpr double soundFadeSeconds = 0.1;

// Starts ffmpeg with `arguments` after the common ones; `input`, when not -1, becomes its
// standard input. Returns 0 or the error number.
int spawnFfmpeg(const std::vector<std::string>& arguments, int input, pid_t& child)
{
    // -nostdin keeps ffmpeg from reading its standard input, which may carry the frames, as
    // keyboard commands; -y lets it overwrite a leftover partial file without asking.
    std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // Holds pointers into the strings of `all`, which must therefore neither change nor go away
    // before the spawn.
    std::vector<char*> argv;
    for (auto& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) {
        // The child gets the pipe as its standard input, then drops the original descriptor, which
        // it no longer needs.
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input);
    }
    // Gives its error as the return value, not in errno, which is why the callers pass the result
    // to strerror.
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Leaves no stale process number behind that `abandon` could signal.
    if (spawned != 0) child = -1;
    return spawned;
}

// Blocks until the child ends and reaps it; an end by a signal counts as a failure, like an exit
// code other than 0.
bool succeeded(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

}  // namespace

bool VideoEncoder::ffmpegAvailable()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    // Empty PATH entries are skipped, and only execute permission is checked; nothing is started.
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/ffmpeg").c_str(), X_OK) == 0) return true;
    return false;
}

bool VideoEncoder::start(const std::string& path, unsigned width, unsigned height, unsigned framesPerSecond,
                         const std::string& audioPath, double audioStartSeconds, std::string& error)
{
    path_ = path;
    partialPath_ = path + ".part";
    // Without sound the frames go straight into the file that `finish` renames. With sound,
    // "out.mp4" gets its frames in "out.mp4.frames.part", from which `addSound` makes
    // "out.mp4.part".
    silentPath_ = audioPath.empty() ? partialPath_ : path + ".frames.part";
    audioPath_ = audioPath;
    audioStartSeconds_ = audioStartSeconds;
    framesPerSecond_ = framesPerSecond;
    frames_ = 0;
    // Raw video has no marks between frames, so each must be exactly this long or all later ones
    // shift: 640x360 takes 691200 bytes.
    frameBytes_ = std::size_t(width) * height * 3;

    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        return false;
    }
    // If ffmpeg inherited the writing end, it would hold its own input open and never see the end
    // of the frames when `finish` closes the pipe.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    // The output format is named outright, because ffmpeg cannot tell it from a file name ending
    // in ".part".
    const int spawned = spawnFfmpeg({"-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "rgb24",
                                     "-s",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     std::to_string(framesPerSecond),
                                     "-i",
                                     "-",
                                     "-c:v",
                                     "libx264",
                                     "-preset",
                                     "medium",
                                     "-crf",
                                     "18",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-movflags",
                                     "+faststart",
                                     "-f",
                                     "mp4",
                                     "file:" + silentPath_},
                                    fds[0], ffmpeg_);
    // The child has its own copy. With a reader still open here, a write after ffmpeg ended would
    // fill the pipe and block instead of failing.
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        error = std::string("cannot start ffmpeg: ") + std::strerror(spawned);
        return false;
    }
    pipe_ = fds[1];
    return true;
}

bool VideoEncoder::addFrame(const std::uint8_t* rgb, std::string& error)
{
    std::size_t written = 0;
    // A pipe may take only part of a frame at a time, so the rest is offered again from where the
    // last write stopped; an interrupted write is simply repeated.
    while (written < frameBytes_) {
        const ssize_t n = write(pipe_, rgb + written, frameBytes_ - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "ffmpeg stopped taking frames";
            return false;
        }
        written += std::size_t(n);
    }
    ++frames_;
    return true;
}

// The frames are copied as they are; the sound starts at the soundtrack time of the first frame,
// lasts exactly as long as the frames and fades out in its last moment.
bool VideoEncoder::addSound(std::string& error)
{
    const double seconds = double(frames_) / framesPerSecond_;
    // A video shorter than the fade fades throughout: 3 frames at 60 a second last 0.05 s, so the
    // fade starts at 0 and not before it. With 300 frames it starts at 4.9 s and lasts 0.1 s.
    const double fade = std::min(soundFadeSeconds, seconds);
    pid_t muxer = -1;
    // The position of the options matters: -ss stands before the second -i and so seeks in the
    // soundtrack only, while -t stands after both inputs and limits the output.
    const int spawned = spawnFfmpeg({"-i",
                                     "file:" + silentPath_,
                                     "-ss",
                                     decimal(audioStartSeconds_),
                                     "-i",
                                     "file:" + audioPath_,
                                     "-map",
                                     "0:v:0",
                                     "-map",
                                     "1:a:0",
                                     "-c:v",
                                     "copy",
                                     "-c:a",
                                     "aac",
                                     "-b:a",
                                     "192k",
                                     "-af",
                                     "afade=t=out:st=" + decimal(seconds - fade) + ":d=" + decimal(fade),
                                     "-t",
                                     decimal(seconds),
                                     "-movflags",
                                     "+faststart",
                                     "-f",
                                     "mp4",
                                     "file:" + partialPath_},
                                    -1, muxer);
    if (spawned != 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(spawned);
        return false;
    }
    if (!succeeded(muxer)) {
        error = "ffmpeg could not add the sound to the video";
        return false;
    }
    return true;
}

bool VideoEncoder::finish(std::string& error)
{
    // The end of its input is what makes ffmpeg complete the file, so the pipe has to be closed
    // before waiting; the other way round both would wait for each other.
    close(pipe_);
    pipe_ = -1;
    const bool encoded = succeeded(ffmpeg_);
    ffmpeg_ = -1;
    bool ok = encoded;
    if (!encoded)
        error = "ffmpeg could not make the video";
    else if (!audioPath_.empty())
        ok = addSound(error);
    // Reached with `ok` only when the whole video is there, so a failed encoding or sound step
    // leaves whatever `path_` held before.
    if (ok && std::rename(partialPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        ok = false;
    }
    // Clears up after success and failure alike. Without sound both names are the same, and after
    // the rename the partial file is gone, so a removal may find nothing.
    std::remove(silentPath_.c_str());
    std::remove(partialPath_.c_str());
    return ok;
}

// Does nothing after `finish`, which has set both the pipe and the process number to -1.
void VideoEncoder::abandon()
{
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    // The check matters beyond skipping work: kill with -1 would signal every process this user
    // may signal.
    if (ffmpeg_ > 0) {
        kill(ffmpeg_, SIGTERM);
        // Waits for the end before removing the files, so that ffmpeg is no longer writing them,
        // and leaves no zombie process.
        waitpid(ffmpeg_, nullptr, 0);
        std::remove(silentPath_.c_str());
        std::remove(partialPath_.c_str());
    }
    ffmpeg_ = -1;
}

}  // namespace demosystem

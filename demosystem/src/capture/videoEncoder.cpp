// The ffmpeg child runs with an argument vector, never through a shell, and every file name goes
// to it behind "file:", so no name can change what it does: not through the shell, not read as
// an option ("-y.mp4"), not as another protocol ("http:…").

#include "demosystem/capture/videoEncoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace demosystem {

namespace {

// Long enough that the cut does not click, short enough that it is not heard as a fade-out.
constexpr double soundFadeSeconds = 0.1;

// Starts ffmpeg with `arguments` after the common ones, fed through a pipe when `pipeInput`.
bool startFfmpeg(platform::ChildProcess& ffmpeg, const std::vector<std::string>& arguments, bool pipeInput,
                 std::string& error)
{
    std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::string why;
    if (ffmpeg.start(all, pipeInput, why)) return true;
    error = "cannot start ffmpeg: " + why;
    return false;
}

std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

}  // namespace

bool VideoEncoder::ffmpegAvailable() { return platform::ChildProcess::onPath("ffmpeg"); }

bool VideoEncoder::start(const std::string& path, unsigned width, unsigned height, unsigned framesPerSecond,
                         const std::string& audioPath, double audioStartSeconds, std::string& error)
{
    path_ = path;
    partialPath_ = path + ".part";
    silentPath_ = audioPath.empty() ? partialPath_ : path + ".frames.part";
    audioPath_ = audioPath;
    audioStartSeconds_ = audioStartSeconds;
    framesPerSecond_ = framesPerSecond;
    frames_ = 0;
    frameBytes_ = std::size_t(width) * height * 3;

    return startFfmpeg(ffmpeg_,
                       {"-f",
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
                       true, error);
}

bool VideoEncoder::addFrame(const std::uint8_t* rgb, std::string& error)
{
    if (!ffmpeg_.write(rgb, frameBytes_)) {
        error = "ffmpeg stopped taking frames";
        return false;
    }
    ++frames_;
    return true;
}

// The frames are copied as they are; the sound starts at the soundtrack time of the first frame,
// lasts exactly as long as the frames and fades out in its last moment.
bool VideoEncoder::addSound(std::string& error)
{
    const double seconds = double(frames_) / framesPerSecond_;
    const double fade = std::min(soundFadeSeconds, seconds);
    platform::ChildProcess muxer;
    if (!startFfmpeg(muxer,
                     {"-i",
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
                     false, error))
        return false;
    if (!muxer.finish()) {
        error = "ffmpeg could not add the sound to the video";
        return false;
    }
    return true;
}

bool VideoEncoder::finish(std::string& error)
{
    const bool encoded = ffmpeg_.finish();
    bool ok = encoded;
    if (!encoded)
        error = "ffmpeg could not make the video";
    else if (!audioPath_.empty())
        ok = addSound(error);
    if (ok && std::rename(partialPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        ok = false;
    }
    std::remove(silentPath_.c_str());
    std::remove(partialPath_.c_str());
    return ok;
}

void VideoEncoder::abandon()
{
    if (!ffmpeg_.running()) return;
    ffmpeg_.stop();
    std::remove(silentPath_.c_str());
    std::remove(partialPath_.c_str());
}

}  // namespace demosystem

#pragma once
// Encodes frames into an MP4 video with the soundtrack through the ffmpeg program, which runs as
// a child process reading raw frames from a pipe (platform/childProcess.h). The sound is added by
// a second, short ffmpeg run once the last frame is in: only then is the cut known, and the sound
// fades out just before it instead of stopping at full level. The video appears under its final
// name only once ffmpeg has finished it.

#include <cstdint>
#include <string>

#include "demosystem/platform/childProcess.h"

namespace demosystem {

class VideoEncoder {
public:
    // True when an `ffmpeg` program is on the PATH.
    static bool ffmpegAvailable();

    // `audioStartSeconds` is the soundtrack time of the first frame; no audio when `audioPath`
    // is empty.
    bool start(const std::string& path, unsigned width, unsigned height, unsigned framesPerSecond,
               const std::string& audioPath, double audioStartSeconds, std::string& error);
    // `rgb`: height rows of width × 3 bytes, top row first.
    bool addFrame(const std::uint8_t* rgb, std::string& error);
    bool finish(std::string& error);
    // Stops ffmpeg and removes what it wrote, when the capture ends early.
    void abandon();

    ~VideoEncoder() { abandon(); }

private:
    bool addSound(std::string& error);

    std::string path_;
    std::string partialPath_;
    std::string silentPath_;  // the frames alone, before the sound is added
    std::string audioPath_;
    double audioStartSeconds_ = 0;
    unsigned framesPerSecond_ = 0;
    long frames_ = 0;
    std::size_t frameBytes_ = 0;
    platform::ChildProcess ffmpeg_;
};

}  // namespace demosystem

#pragma once
// Encodes frames into an MP4 video with the soundtrack through the ffmpeg program, which runs as
// a child process reading raw frames from a pipe. The video appears under its final name only
// once ffmpeg has finished it.

#include <sys/types.h>

#include <cstdint>
#include <string>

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
    std::string path_;
    std::string partialPath_;
    std::size_t frameBytes_ = 0;
    pid_t ffmpeg_ = -1;
    int pipe_ = -1;
};

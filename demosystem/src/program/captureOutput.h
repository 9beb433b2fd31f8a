#pragma once
// Where demo-capture's frames go, one of three: numbered PNG files in a folder, one PNG picture,
// or an MP4 video with the soundtrack. Each is made ready before the first frame is drawn, so that
// a folder that cannot be written is said before the production runs.

#include <cstdint>
#include <string>
#include <vector>

#include "demosystem/capture/videoEncoder.h"
#include "demosystem/core/production.h"
#include "program/captureOptions.h"

namespace demosystem {

class CaptureOutput {
public:
    // Makes the folder, tries that its files can be written, starts the video; false with the
    // reason in `error` when it cannot. `firstSeconds`: the production's time of the first frame
    // written, where the video's soundtrack starts. A soundtrack that cannot be read is a line
    // on standard error as `tool`, and a silent video.
    bool prepare(const CaptureOptions& options, const Production& production, double firstSeconds,
                 const std::string& tool, std::string& error);
    // `pixels`: the frame as OpenGL reads it, width × height × 3 bytes, bottom row first.
    bool write(long frame, const std::uint8_t* pixels, unsigned width, unsigned height, std::string& error);
    // Finishes a video (nothing to do for pictures); abandon removes a video begun.
    bool finish(std::string& error);
    void abandon() { video.abandon(); }

private:
    std::string framesFolder;
    std::string picturePath;
    bool toVideo = false;
    VideoEncoder video;
    std::vector<std::uint8_t> videoFrame;  // top row first, as the video encoder takes it
};

}  // namespace demosystem

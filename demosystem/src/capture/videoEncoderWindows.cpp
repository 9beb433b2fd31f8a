// Videos on Windows: not made. The encoder runs ffmpeg as a child fed through a pipe, which the
// Windows build does not carry; pictures (--frames, --at) are written as on Linux.

#include "demosystem/capture/videoEncoder.h"

namespace demosystem {

bool VideoEncoder::ffmpegAvailable() { return false; }

bool VideoEncoder::start(const std::string&, unsigned, unsigned, unsigned, const std::string&, double,
                         std::string& error)
{
    error = "videos are not made on Windows; write pictures with --frames or --at";
    return false;
}

bool VideoEncoder::addFrame(const std::uint8_t*, std::string&) { return false; }

bool VideoEncoder::finish(std::string&) { return false; }

bool VideoEncoder::addSound(std::string&) { return false; }

void VideoEncoder::abandon() {}

}  // namespace demosystem

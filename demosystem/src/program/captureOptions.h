#pragma once
// demo-capture's command line: what to write (PNG frames, one picture or a video), at what rate,
// size and scale, and which stretch of the production, read and checked before anything runs.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demosystem/capture/drivenClock.h"
#include "demosystem/core/production.h"

namespace demosystem {

// What a video needs on this system, as the help and the messages say it.
#ifdef _WIN32
inline constexpr char ffmpegNeeded[] = "needs ffmpeg.exe on the PATH";
inline constexpr char ffmpegMissing[] = "videos need ffmpeg.exe, and there is none on the PATH";
#else
inline constexpr char ffmpegNeeded[] = "needs the ffmpeg program";
inline constexpr char ffmpegMissing[] =
    "the ffmpeg program is not installed (on Debian or Ubuntu: sudo apt-get install ffmpeg)";
#endif

struct CaptureOptions {
    std::string framesFolder;
    std::string videoPath;
    std::vector<std::string> at;  // SECONDS FILE.png
    unsigned framesPerSecond = 60;
    unsigned width = 640;
    unsigned height = 480;
    double scale = 1;  // frames drawn at this multiple of the size
    double fromSeconds = 0;
    std::optional<double> toSeconds;
    std::uint32_t seed = 1;
    std::optional<std::pair<double, double>> space;  // hold the space bar over this stretch

    unsigned pictureWidth() const { return unsigned(std::lround(width * scale)); }
    unsigned pictureHeight() const { return unsigned(std::lround(height * scale)); }
};

// What `parseCaptureOptions` decided: capture with `options`, or end at once with `exitCode`
// (0 after --help, 2 after a bad option, which it has named on standard error as `tool`).
struct ParsedCaptureOptions {
    CaptureOptions options;
    std::optional<int> exitCode;
};

ParsedCaptureOptions parseCaptureOptions(const Production& production, const std::string& tool, int argc, char** argv);

// Which frames are written, by their number: frame n shows the production at n / fps seconds.
struct Stretch {
    long first;
    long last;
};

// The stretch the options ask for on `clock`; empty, with the reason in `error`, when the
// production has no such moment.
std::optional<Stretch> stretchOf(const CaptureOptions& options, const DrivenClock& clock, float productionSeconds,
                                 std::string& error);

}  // namespace demosystem

// demo-capture: runs a production frame by frame on a driven clock and writes what each frame
// shows, as numbered PNG files, one picture, or a video with the soundtrack.
//
// The production runs unchanged inside the demo system, through its two callbacks; only the
// counter (advanced exactly one frame per frame) and where the pixels go differ from the demo.
// It never waits for a viewer: no sound output is opened (the video takes the soundtrack from the
// file), a message box becomes a line on standard error, and without a display it draws with
// SDL's off-screen driver.
//
// The frames before the first one written are only advanced, not drawn (FrameWork::AdvanceOnly),
// so that a moment late in the production costs hardly more than an early one.

#include <CLI/CLI.hpp>
#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demosystem/capture/drivenClock.h"
#include "demosystem/capture/pictureFiles.h"
#include "demosystem/capture/videoEncoder.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/platform/events.h"
#include "platform/startUpSignals.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "platform/seam.h"

namespace demosystem {

namespace {

struct Options {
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

// Which frames are written, by their number: frame n shows the production at n / fps seconds.
struct Stretch {
    long first;
    long last;
};

// The tool's name: the demo's with "-capture" (demo-capture for the demo `demo`).
std::string toolName = "demo-capture";

[[noreturn]] void failWith(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", toolName.c_str(), message.c_str());
    std::exit(2);
}

// Tries it, since the permission bits do not tell (root, read-only file systems, /proc).
bool folderWritable(const std::string& folder)
{
    std::string probe = (folder.empty() ? std::string(".") : folder) + "/.demo-capture-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// The folder a file goes into: "." for a bare name, "/" for a file at the root.
std::string folderOfFile(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::pair<unsigned, unsigned> parseSize(const std::string& text)
{
    unsigned width = 0, height = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%ux%u%c", &width, &height, &rest) != 2 || width < 16 || height < 16 ||
        width > 4096 || height > 4096)
        failWith("--size takes WIDTHxHEIGHT, each from 16 to 4096, such as 1280x720 (got '" + text + "')");
    return {width, height};
}

std::pair<double, double> parseSpace(const std::string& text)
{
    double from = 0, to = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%lf:%lf%c", &from, &to, &rest) != 2 || !(from >= 0) || !(to > from))
        failWith("--space takes FROM:TO in seconds with FROM below TO, such as 4:6 (got '" + text + "')");
    return {from, to};
}

// What the frame hook needs, for the whole capture.
struct Capture {
    const Production* production = nullptr;
    Options options;
    DrivenClock clock;
    Stretch stretch{};
    std::string atPath;
    VideoEncoder video;
    std::vector<std::uint8_t> pixels;      // as read: bottom row first
    std::vector<std::uint8_t> videoFrame;  // top row first, as the video encoder takes it
    long frame = 0;                        // the frame being drawn
    long written = 0;
    std::chrono::steady_clock::time_point started;  // when the first frame began
    std::chrono::steady_clock::time_point lastReport{};
    std::string error;
};

Capture capture;

// Sets the counter and the space bar for `frame` before it is drawn.
void prepareFrame(long frame)
{
    capture.frame = frame;
    capture.clock.moveTo(frame);
    if (const auto& space = capture.options.space) {
        const double seconds = capture.clock.secondsOf(frame);
        platform::seam::holdKey(platform::Key::Space, seconds >= space->first && seconds < space->second);
    }
}

void reportProgress(bool last)
{
    const auto now = std::chrono::steady_clock::now();
    if (!last && now - capture.lastReport < std::chrono::milliseconds(250)) return;
    capture.lastReport = now;
    const long total = capture.stretch.last - capture.stretch.first + 1;
    const double elapsed = std::chrono::duration<double>(now - capture.started).count();
    const double rate = elapsed > 0 ? capture.written / elapsed : 0;
    const double left = rate > 0 ? (total - capture.written) / rate : 0;
    std::fprintf(stderr, "\rwriting frame %ld of %ld, %.1f frames/s, %d:%02d left   %s", capture.written, total, rate,
                 int(left) / 60, int(left) % 60, last ? "\n" : "");
}

bool writePng(const std::string& path, const PictureRows& picture, std::string& error)
{
    const std::vector<std::uint8_t> png = encodePng(picture, pngFastCompression);
    if (png.empty()) {
        error = "cannot make the picture " + path;
        return false;
    }
    return writeWholeFile(path, png, error);
}

void stopWith(const std::string& message)
{
    capture.error = message;
    platform::postQuitMessage(0);
}

// Runs at every swap with the finished frame bound for reading.
void frameFinished(unsigned width, unsigned height)
{
    const long frame = capture.frame;
    if (width != capture.options.pictureWidth() || height != capture.options.pictureHeight())
        return stopWith("the driver cannot draw frames of " + std::to_string(capture.options.pictureWidth()) + "x" +
                        std::to_string(capture.options.pictureHeight()) + "; try a smaller --scale");
    if (frame >= capture.stretch.first && frame <= capture.stretch.last && capture.error.empty()) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, capture.pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        const PictureRows picture{capture.pixels.data(), width, height, 3, true};

        std::string error;
        bool ok = true;
        if (!capture.atPath.empty()) {
            ok = writePng(capture.atPath, picture, error);
        } else if (!capture.options.framesFolder.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
            ok = writePng(capture.options.framesFolder + name, picture, error);
        } else {
            const std::size_t rowBytes = std::size_t(width) * 3;
            for (unsigned row = 0; row < height; ++row)
                std::copy_n(&capture.pixels[(height - 1 - row) * rowBytes], rowBytes,
                            &capture.videoFrame[row * rowBytes]);
            ok = capture.video.addFrame(capture.videoFrame.data(), error);
        }
        if (!ok) return stopWith(error);
        ++capture.written;
        reportProgress(frame == capture.stretch.last);
    }
    if (frame >= capture.stretch.last) platform::postQuitMessage(0);
    prepareFrame(frame + 1);
}

void captureStartUp(char* title)
{
    // A start-up may wait for the counter (a timed title, a least loading time), which the driven
    // counter would never let it see pass: it runs on the real one, and the production's clock
    // is put at the driven 0 after it.
    platform::seam::useRealCounter();
    platform::endAtOnceOnQuitSignals(2);  // ended before writing what it was asked for
    capture.production->startUp(title);
    capture.clock.moveTo(0);
    capture.production->setClock(capture.clock.ticksOf(0), double(capture.clock.ticksPerSecond()));
    // The production clock started at 0; the first frame after it is 1.
    const long first = capture.stretch.first;
    if (first > 1)
        std::fprintf(stderr, "advancing to %.3f s without drawing the %ld frames before it\n",
                     capture.clock.secondsOf(first), first - 1);
    for (long frame = 1; frame < first; ++frame) {
        prepareFrame(frame);
        capture.production->runFrame(capture.clock.ticksOf(frame), FrameWork::AdvanceOnly);
    }
    prepareFrame(first);
    capture.started = std::chrono::steady_clock::now();
}

// The help names each value as its text does, without CLI11's notes on its count and exclusions,
// which the texts and the description say in words (the checks' notes are left out with their
// empty descriptions).
class PlainFormatter : public CLI::Formatter {
    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->get_type_name().empty() ? "" : " " + option->get_type_name();
    }
};

Options parseOptions(const Production& production, int argc, char** argv)
{
    Options options;
    char length[64];
    const char* tool = toolName.c_str();
    char description[1024];
    std::snprintf(description, sizeof description,
                  "Runs the demo's production on an exact clock and writes what its frames show: as PNG files\n"
                  "(--frames), one picture (--at) or a video (--video), one of the three. Run it from the folder\n"
                  "that holds data/, like the demo.\n\n"
                  "Examples:\n"
                  "  %s --video demo.mp4                   the whole production with its soundtrack\n"
                  "  %s --frames shots --from 2 --to 3     frames 2 s to 3 s as PNG files\n"
                  "  %s --at 19.5 flyby.png --size 1280x720\n"
                  "  %s --at 5 grid.png --space 4:6        with the space bar held from 4 s to 6 s\n"
                  "  %s --scale 3 --video demo-1920x1440.mp4\n",
                  tool, tool, tool, tool, tool);
    CLI::App app{description, tool};
    app.formatter(std::make_shared<PlainFormatter>());
    std::string size = "640x480", space;
    std::optional<double> to;
    auto* frames = app.add_option("--frames", options.framesFolder,
                                  "write every frame as DIR/frame-NNNNNN.png (NNNNNN: the frame number)")
                       ->type_name("DIR");
    auto* video = app.add_option("--video", options.videoPath,
                                 "write an MP4 video with the soundtrack (needs the ffmpeg program)")
                      ->type_name("FILE.mp4");
    auto* at = app.add_option("--at", options.at, "write the one frame at SECONDS into FILE.png")
                   ->expected(2)
                   ->type_name("SECONDS FILE.png");
    frames->excludes(video)->excludes(at);
    video->excludes(at);
    app.add_option("--fps", options.framesPerSecond, "frames per second of the capture, 1 to 240 (default 60)")
        ->type_name("N")
        ->check(CLI::Range(1u, 240u).description(""));
    app.add_option("--size", size, "the demo's size WIDTHxHEIGHT (default 640x480)")->type_name("WxH");
    app.add_option("--scale", options.scale,
                   "draw at N times the size, 1 to 4, for a sharper picture of N times the size (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1.0, 4.0).description(""));
    app.add_option("--from", options.fromSeconds, "first second to write (default 0)")
        ->type_name("SECONDS")
        ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
    std::snprintf(length, sizeof length, "last second to write (default: the end, %g s)", double(production.seconds));
    app.add_option("--to", to, length)
        ->type_name("SECONDS")
        ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
    if (production.seed)
        app.add_option("--seed", options.seed,
                       "seed of what the production makes at random (default 1), for identical runs")
            ->type_name("N");
    app.add_option("--space", space, "hold the space bar from FROM to TO seconds, such as 4:6")->type_name("FROM:TO");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::exit(app.exit(help));
    } catch (const CLI::ParseError& error) {
        failWith(std::string(error.what()) + " (see --help)");
    }
    if (frames->count() + video->count() + at->count() == 0)
        failWith("say what to write: --frames, --video or --at (see --help)");
    std::tie(options.width, options.height) = parseSize(size);
    options.toSeconds = to;
    if (!space.empty()) options.space = parseSpace(space);
    return options;
}

Stretch stretchOf(const Options& options, const DrivenClock& clock, float productionSeconds)
{
    const double fps = options.framesPerSecond;
    const long lastFrame = clock.lastFrame();
    if (!options.at.empty()) {
        char* end = nullptr;
        const double seconds = std::strtod(options.at[0].c_str(), &end);
        if (*end != '\0' || !(seconds >= 0) || seconds > productionSeconds) {
            char range[64];
            std::snprintf(range, sizeof range, "--at takes SECONDS from 0 to %g and a file name",
                          double(productionSeconds));
            failWith(range + std::string(" (got '") + options.at[0] + "')");
        }
        const long frame = std::max(1L, std::lround(seconds * fps));
        return {frame, frame};
    }
    const long first = std::max(1L, long(std::ceil(options.fromSeconds * fps - 1e-9)));
    const long last =
        options.toSeconds ? std::min(lastFrame, long(std::floor(*options.toSeconds * fps + 1e-9))) : lastFrame;
    if (last < first) failWith("--to must not come before --from");
    return {first, last};
}

void prepareOutput(Capture& c)
{
    const Options& options = c.options;
    if (!options.framesFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directory(options.framesFolder, error);
        if (error) failWith("cannot create the folder " + options.framesFolder + ": " + error.message());
        if (!folderWritable(options.framesFolder)) failWith("cannot write into the folder " + options.framesFolder);
    } else if (!options.at.empty()) {
        c.atPath = options.at[1];
        if (!folderWritable(folderOfFile(c.atPath))) failWith("cannot write into the folder of " + c.atPath);
    } else {
        if (!VideoEncoder::ffmpegAvailable())
            failWith("the ffmpeg program is not installed (on Debian or Ubuntu: sudo apt-get install ffmpeg)");
        if (!folderWritable(folderOfFile(options.videoPath)))
            failWith("cannot write into the folder of " + options.videoPath);
        const char* soundtrackPath = c.production->soundtrackPath;
        const bool haveSoundtrack = soundtrackPath && access(soundtrackPath, R_OK) == 0;
        if (soundtrackPath && !haveSoundtrack)
            std::fprintf(stderr, "%s: no %s, the video will be silent\n", toolName.c_str(), soundtrackPath);
        std::string error;
        if (!c.video.start(options.videoPath, options.pictureWidth(), options.pictureHeight(), options.framesPerSecond,
                           haveSoundtrack ? soundtrackPath : "", c.clock.secondsOf(c.stretch.first), error))
            failWith(error);
    }
}

}  // namespace

int runCapture(const Production& production, int argc, char** argv)
{
    capture.production = &production;
    toolName = std::string(production.programName) + "-capture";
    capture.options = parseOptions(production, argc, argv);
    if (!dataFolderHere())
        failWith("there is no data/ folder here: run it from the folder that holds data/, as the demo");
    // The loader reports a missing picture on the console among its own lines; a capture is
    // often run from a script, so it is said here too, where the tool's messages go.
    for (std::size_t i = 0; i < production.pictureCount; ++i)
        if (const char* path = production.pictures[i].path; access(path, R_OK) != 0)
            std::fprintf(stderr, "%s: cannot read %s (%s): its picture will be missing\n", toolName.c_str(), path,
                         std::strerror(errno));
    capture.clock = DrivenClock{{capture.options.framesPerSecond, production.seconds}};
    capture.stretch = stretchOf(capture.options, capture.clock, production.seconds);
#ifdef SIGPIPE                      // Windows has none: a broken pipe is a failed write there already
    std::signal(SIGPIPE, SIG_IGN);  // a failing ffmpeg shows as a failed write instead
#endif
    prepareOutput(capture);

    const std::size_t frameBytes = std::size_t(capture.options.pictureWidth()) * capture.options.pictureHeight() * 3;
    capture.pixels.resize(frameBytes);
    if (!capture.options.videoPath.empty()) capture.videoFrame.resize(frameBytes);
    if (production.seed) production.seed(capture.options.seed);
    if (production.soundWanted) *production.soundWanted = false;  // into the video, not the speakers
    platform::seam::recordMessageBoxes([](const char* caption, const char* text, platform::MessageIcon) {
        std::fprintf(stderr, "%s: %s: %s\n", toolName.c_str(), caption, text);
    });
#ifndef _WIN32  // Windows always has its desktop
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    platform::seam::keepWindowHidden(true);
    platform::requestRenderScale(capture.options.scale);
    capture.clock.moveTo(0);
    platform::seam::onFrameFinished(frameFinished);

    DemoSystem& system =
        assembleProgram(production, {int(capture.options.width), int(capture.options.height), 0, captureStartUp});
    // The production's console lines would drown the progress; they stay on standard output.
    const int result = runGuarded(system);

    std::string error = capture.error;
    if (error.empty() && result == 0 && !capture.options.videoPath.empty()) capture.video.finish(error);
    if (!error.empty()) {
        capture.video.abandon();
        failWith(error);
    }
    if (result != 0) return result;
    if (capture.written < capture.stretch.last - capture.stretch.first + 1) failWith("the production ended early");
    return 0;
}

}  // namespace demosystem

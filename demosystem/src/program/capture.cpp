// demo-capture: runs a production frame by frame on a driven clock and writes what each frame
// shows, as numbered PNG files, one picture, or a video with the soundtrack (captureOutput.h),
// as its command line says (captureOptions.h).
//
// The production runs unchanged inside the demo system, through its two callbacks; only the
// counter (advanced exactly one frame per frame) and where the pixels go differ from the demo.
// It never waits for a viewer: no sound output is opened (the video takes the soundtrack from the
// file), a message box becomes a line on standard error, and without a display it draws with
// SDL's off-screen driver. The tool's own messages and its progress go to standard error; the
// production's lines stay on standard output, where the demo writes them.
//
// The frames before the first one written are only advanced, not drawn (FrameWork::AdvanceOnly),
// so that a moment late in the production costs hardly more than an early one.

#include <GL/gl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/productionRecord.h"
#include "demosystem/capture/drivenClock.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/files.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/platform/window.h"
#include "platform/startUpSignals.h"
#include "program/captureOptions.h"
#include "program/captureOutput.h"
#include "demosystem/program/program.h"

namespace demosystem {

namespace {

// One capture, from its first frame to its last; what the frame hook needs.
struct Capture {
    const Production* production = nullptr;
    std::string tool;  // its command: captureCommand, or demo-capture for the demo `demo`
    CaptureOptions options;
    DrivenClock clock;
    Stretch stretch{};
    CaptureOutput output;
    std::vector<std::uint8_t> pixels;  // as read: bottom row first
    long frame = 0;                    // the frame being drawn
    long written = 0;
    std::chrono::steady_clock::time_point started;  // when the first frame began
    std::chrono::steady_clock::time_point lastReport{};
    std::string error;  // why the capture stopped early
};

// The capture running, for the demo system's callbacks and the frame hook, which take no context.
Capture* capture = nullptr;

int failWith(const std::string& tool, const std::string& message)
{
    logUntagged(LogStream::Error, tool.c_str(), "%s: %s", tool.c_str(), message.c_str());
    return 2;
}

// Sets the counter and the space bar for `frame` before it is drawn.
void prepareFrame(long frame)
{
    capture->frame = frame;
    capture->clock.moveTo(frame);
    if (const auto& space = capture->options.space) {
        const double seconds = capture->clock.secondsOf(frame);
        platform::holdKey(platform::Key::Space, seconds >= space->first && seconds < space->second);
    }
}

// A progress line that a terminal rewrites in place, four times a second: not a console line, so
// it goes to standard error itself, and its last state ends the line.
void reportProgress(bool last)
{
    const auto now = std::chrono::steady_clock::now();
    if (!last && now - capture->lastReport < std::chrono::milliseconds(250)) return;
    capture->lastReport = now;
    const long total = capture->stretch.last - capture->stretch.first + 1;
    const double elapsed = std::chrono::duration<double>(now - capture->started).count();
    const double rate = elapsed > 0 ? capture->written / elapsed : 0;
    const double left = rate > 0 ? (total - capture->written) / rate : 0;
    std::fprintf(stderr, "\rwriting frame %ld of %ld, %.1f frames/s, %d:%02d left   %s", capture->written, total, rate,
                 int(left) / 60, int(left) % 60, last ? "\n" : "");
}

void stopWith(const std::string& message)
{
    capture->error = message;
    platform::postQuitMessage(0);
}

// Runs at every swap with the finished frame bound for reading.
void frameFinished(unsigned width, unsigned height)
{
    const long frame = capture->frame;
    const CaptureOptions& options = capture->options;
    if (width != options.pictureWidth() || height != options.pictureHeight())
        return stopWith("the driver cannot draw frames of " + std::to_string(options.pictureWidth()) + "x" +
                        std::to_string(options.pictureHeight()) + "; try a smaller --scale");
    if (frame >= capture->stretch.first && frame <= capture->stretch.last && capture->error.empty()) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, capture->pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        std::string error;
        if (!capture->output.write(frame, capture->pixels.data(), width, height, error)) return stopWith(error);
        ++capture->written;
        reportProgress(frame == capture->stretch.last);
    }
    if (frame >= capture->stretch.last) platform::postQuitMessage(0);
    prepareFrame(frame + 1);
}

void captureStartUp(char* title)
{
    // A start-up may wait for the counter (a timed title, a least loading time), which the driven
    // counter would never let it see pass: it runs on the real one, and the production's clock
    // is put at the driven 0 after it.
    platform::useRealCounter();
    platform::endAtOnceOnQuitSignals(2);  // ended before writing what it was asked for
    runStartUp(*capture->production, title);
    capture->clock.moveTo(0);
    setProductionClock(*capture->production, capture->clock.ticksOf(0), double(capture->clock.ticksPerSecond()));
    // The production clock started at 0; the first frame after it is 1.
    const long first = capture->stretch.first;
    if (first > 1)
        logUntagged(LogStream::Error, capture->tool.c_str(),
                    "advancing to %.3f s without drawing the %ld frames before it", capture->clock.secondsOf(first),
                    first - 1);
    for (long frame = 1; frame < first; ++frame) {
        prepareFrame(frame);
        runProductionFrame(*capture->production, capture->clock.ticksOf(frame), FrameWork::AdvanceOnly);
    }
    prepareFrame(first);
    capture->started = std::chrono::steady_clock::now();
}

// The output paths as the viewer gave them, from the folder the tool was started in, once the
// data folder beside the program has become the current one.
void keepOutputsWhereAsked(CaptureOptions& options, const std::filesystem::path& startFolder)
{
    auto rebase = [&](std::string& path) {
        if (!path.empty() && std::filesystem::path(path).is_relative()) path = (startFolder / path).string();
    };
    rebase(options.framesFolder);
    rebase(options.videoPath);
    if (options.at.size() == 2) rebase(options.at[1]);
}

}  // namespace

int runCapture(const Production& production, int argc, char** argv)
{
    if (!productionRecordValid(production, "-capture")) return 2;
    Capture run;
    run.production = &production;
    run.tool = production.captureCommand && production.captureCommand[0] ? production.captureCommand
                                                                          : std::string(production.programName) + "-capture";
    ParsedCaptureOptions parsed = parseCaptureOptions(production, run.tool, argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    run.options = parsed.options;

    std::error_code noFolder;
    const std::filesystem::path startFolder = std::filesystem::current_path(noFolder);
    if (!findDataFolder(run.tool.c_str()) && readsData(production))
        return failWith(run.tool,
                        "there is no data/ folder here: run it from the folder that holds data/, as the demo");
    if (std::filesystem::current_path(noFolder) != startFolder) keepOutputsWhereAsked(run.options, startFolder);
    // The loader reports a missing picture on the console among its own lines; a capture is
    // often run from a script, so it is said here too, where the tool's messages go.
    for (std::size_t i = 0; i < production.pictureCount; ++i)
        if (const char* path = production.pictures[i].path; !platform::canRead(path))
            logUntagged(LogStream::Error, run.tool.c_str(), "%s: cannot read %s (%s): its picture will be missing",
                        run.tool.c_str(), path, std::strerror(errno));
    run.clock = DrivenClock{{run.options.framesPerSecond, production.seconds}};
    std::string error;
    const auto stretch = stretchOf(run.options, run.clock, production.seconds, error);
    if (!stretch) return failWith(run.tool, error);
    run.stretch = *stretch;
    if (!run.output.prepare(run.options, production, run.clock.secondsOf(run.stretch.first), run.tool, error))
        return failWith(run.tool, error);

    run.pixels.resize(std::size_t(run.options.pictureWidth()) * run.options.pictureHeight() * 3);
    if (production.seed) production.seed(run.options.seed);
    if (production.soundWanted) *production.soundWanted = false;  // into the video, not the speakers
    capture = &run;
    platform::onMessageBox([](const char* caption, const char* text, platform::MessageIcon) {
        logUntagged(LogStream::Error, capture->tool.c_str(), "%s: %s: %s", capture->tool.c_str(), caption, text);
    });
    platform::keepWindowHidden(true);  // and without a display, drawn off-screen
    platform::requestRenderScale(run.options.scale);
    run.clock.moveTo(0);
    platform::onFrameFinished(frameFinished);

    DemoSystem& system =
        assembleProgram(production, {int(run.options.width), int(run.options.height), 0, captureStartUp});
    const int result = runGuarded(system);

    error = run.error;
    if (error.empty() && result == 0) run.output.finish(error);
    if (!error.empty()) {
        run.output.abandon();
        return failWith(run.tool, error);
    }
    if (result != 0) return result;
    if (run.written < run.stretch.last - run.stretch.first + 1) return failWith(run.tool, "the production ended early");
    return 0;
}

}  // namespace demosystem

// screen_probe: the real production in the demo system's real window, held at one moment, and
// what the screen shows of it. The clock is driven frame by frame to the moment and then held, so
// that every later frame is the same picture; the window (or the nested compositor's window that
// shows it) is read back from the X server and compared, after scaling, with the frame hook's
// buffer of the frame the window shows. Prints what it saw and ends with 0 when the picture sits
// where expected and looks like the frame, 1 when it does not, and with the demo's own failure
// when the demo fails.
//
//   screen_probe --expect WxH+LEFT+TOP [--windowed] [--resize WxH] [--read TITLE] [--save FOLDER]
//
// --expect is where the whole 640 × 480 frame should land in the window read back; --resize has
// the window resized through the X server (by the window manager, when one runs) once the moment
// is reached; --read names (by the start of its title) the X window to read, by default the
// demo's own; --save writes the frame and the window read as PNG files, to look at.

#include <CLI/CLI.hpp>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demosystem/capture/drivenClock.h"
#include "demosystem/capture/pictureFiles.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/sequencer.h"
#include "tests/platform/screenWindow.h"

using namespace demosystem;

namespace {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;
// The moment held: early in the flyby, whose picture fills the frame's width edge to edge and
// is full of detail, so that an offset, a stretch or a flip shows in both measures.
constexpr unsigned framesPerSecond = 2;  // big steps: only the held picture matters
constexpr long heldFrame = 36;           // 18 seconds
// Frame and window are compared on a grid this coarse, which averages the scaling filter away.
constexpr int gridWidth = 160;
constexpr int gridHeight = 120;
// Tolerances: an edge blurred by the scaling filter may move by a pixel or two, and a picture
// scaled by the blit differs from one averaged here by a few levels; anything a viewer would
// call wrong is tens of levels and many pixels off.
constexpr int boxTolerance = 3;
constexpr double differenceThreshold = 12;
constexpr int darkest = 24;  // a pixel whose channels sum above this is part of the picture
// How long the screen may take to show the held frame (a window manager's resize included).
constexpr auto patience = std::chrono::seconds(20);

bool parseBox(const std::string& text, ScreenBox& box, bool withPlace)
{
    char rest = 0;
    if (withPlace)
        return std::sscanf(text.c_str(), "%dx%d+%d+%d%c", &box.width, &box.height, &box.left, &box.top, &rest) == 4;
    return std::sscanf(text.c_str(), "%dx%d%c", &box.width, &box.height, &rest) == 2;
}

// The mean of `image` over each cell of a grid laid on `area`.
std::vector<double> onGrid(const ScreenImage& image, const ScreenBox& area)
{
    std::vector<double> cells(gridWidth * gridHeight * 3, 0.0);
    for (int gy = 0; gy < gridHeight; ++gy)
        for (int gx = 0; gx < gridWidth; ++gx) {
            const int x0 = area.left + gx * area.width / gridWidth, x1 = area.left + (gx + 1) * area.width / gridWidth;
            const int y0 = area.top + gy * area.height / gridHeight,
                      y1 = area.top + (gy + 1) * area.height / gridHeight;
            double r = 0, g = 0, b = 0;
            int count = 0;
            for (int y = std::max(y0, 0); y < std::min(std::max(y1, y0 + 1), image.height); ++y)
                for (int x = std::max(x0, 0); x < std::min(std::max(x1, x0 + 1), image.width); ++x) {
                    const ScreenPixel& p = image.at(x, y);
                    r += p.r, g += p.g, b += p.b, ++count;
                }
            double* cell = &cells[(std::size_t(gy) * gridWidth + gx) * 3];
            if (count) cell[0] = r / count, cell[1] = g / count, cell[2] = b / count;
        }
    return cells;
}

// Mean absolute difference per channel, 0 to 255, of the window's `placed` area and the frame.
double difference(const ScreenImage& window, const ScreenBox& placed, const ScreenImage& frame)
{
    const auto seen = onGrid(window, placed);
    const auto drawn = onGrid(frame, {0, 0, frame.width, frame.height});
    double sum = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
        sum += std::abs(seen[i] - drawn[i]);
    return sum / seen.size();
}

void save(const std::string& path, const ScreenImage& image)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() * 3);
    for (const ScreenPixel& p : image.pixels)
        bytes.insert(bytes.end(), {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b)});
    std::string error;
    if (!writeWholeFile(path, encodePng({bytes.data(), unsigned(image.width), unsigned(image.height), 3, false}),
                        error))
        std::fprintf(stderr, "screen_probe: %s\n", error.c_str());
}

struct Probe {
    ScreenBox expected;  // where the frame should land
    bool resize = false;
    ScreenBox resizeTo;
    std::string readTitle = "(demo) --";
    std::string saveFolder;

    DrivenClock clock{framesPerSecond, productionSeconds};
    long frame = 0;         // the frame being finished
    ScreenImage lastFrame;  // the frame hook's buffer of the frame the window shows now
    std::unique_ptr<ScreenWindow> screen;
    std::chrono::steady_clock::time_point heldSince;
    bool passed = false;
    std::string seen = "nothing read";
};

Probe probe;

ScreenImage readFrame(unsigned width, unsigned height)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Turned over, top row first as the X server gives the window's.
    ScreenImage frame{int(width), int(height), std::vector<ScreenPixel>(std::size_t(width) * height)};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[((height - 1 - y) * std::size_t(width) + x) * 3];
            frame.pixels[std::size_t(y) * width + x] = {p[0], p[1], p[2]};
        }
    return frame;
}

// Reads the screen and judges it against the frame the window should show; true when done.
bool judge()
{
    if (!probe.screen || !probe.screen->found()) probe.screen = std::make_unique<ScreenWindow>(probe.readTitle);
    if (!probe.screen->found()) {
        probe.seen = "no X window titled '" + probe.readTitle + "...'";
        return false;
    }
    const ScreenImage window = probe.screen->read();
    const ScreenImage& frame = probe.lastFrame;
    const ScreenBox& place = probe.expected;
    // Where the frame's own picture (inside its black bars) should land in the window.
    const ScreenBox inFrame = nonBlackBox(frame, darkest);
    const double scaleX = double(place.width) / frame.width, scaleY = double(place.height) / frame.height;
    const ScreenBox wanted{place.left + int(std::lround(inFrame.left * scaleX)),
                           place.top + int(std::lround(inFrame.top * scaleY)), int(std::lround(inFrame.width * scaleX)),
                           int(std::lround(inFrame.height * scaleY))};
    const ScreenBox box = nonBlackBox(window, darkest);
    const double different = difference(window, place, frame);
    probe.seen = "window " + std::to_string(window.width) + "x" + std::to_string(window.height) + ", picture " +
                 describe(box) + " (expected " + describe(wanted) + "), difference " + std::to_string(different) +
                 " (below " + std::to_string(differenceThreshold) + ")";
    const bool boxRight =
        std::abs(box.left - wanted.left) <= boxTolerance && std::abs(box.top - wanted.top) <= boxTolerance &&
        std::abs(box.width - wanted.width) <= boxTolerance && std::abs(box.height - wanted.height) <= boxTolerance;
    probe.passed = boxRight && different < differenceThreshold;
    const bool late = std::chrono::steady_clock::now() - probe.heldSince > patience;
    if ((probe.passed || late) && !probe.saveFolder.empty()) {
        save(probe.saveFolder + "/frame.png", frame);
        save(probe.saveFolder + "/window.png", window);
    }
    return probe.passed || late;
}

void frameFinished(unsigned width, unsigned height)
{
    const long frame = probe.frame++;
    if (frame < heldFrame) {
        probe.clock.moveTo(frame + 1);
        return;
    }
    // From here on the counter stands still, so every frame is the held moment again.
    if (frame == heldFrame) {
        probe.heldSince = std::chrono::steady_clock::now();
        if (probe.resize) {
            ScreenWindow demoWindow("(demo) --");
            if (demoWindow.found()) demoWindow.resize(probe.resizeTo.width, probe.resizeTo.height);
        }
    } else if (judge()) {
        platform::postQuitMessage(0);
    } else {
        // Give the X server and the window manager a moment between two reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    probe.lastFrame = readFrame(width, height);
}

void probeStartUp(char* title)
{
    productionStartUp(title);
    probe.clock.moveTo(1);  // the production clock started at 0
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"The production held at one moment, read back from the screen"};
    std::string expected, resizeTo;
    bool windowed = false;
    app.add_option("--expect", expected, "where the 640x480 frame lands in the window read: WxH+LEFT+TOP")->required();
    app.add_flag("--windowed", windowed, "a 640x480 window instead of fullscreen");
    app.add_option("--resize", resizeTo, "resize the window to WxH through the X server once the moment is held");
    app.add_option("--read", probe.readTitle, "the start of the title of the X window to read");
    app.add_option("--save", probe.saveFolder, "a folder to write frame.png and window.png into");
    CLI11_PARSE(app, argc, argv);
    if (!parseBox(expected, probe.expected, true)) {
        std::fprintf(stderr, "screen_probe: --expect takes WxH+LEFT+TOP (got '%s')\n", expected.c_str());
        return 2;
    }
    probe.resize = !resizeTo.empty();
    if (probe.resize && !parseBox(resizeTo, probe.resizeTo, false)) {
        std::fprintf(stderr, "screen_probe: --resize takes WxH (got '%s')\n", resizeTo.c_str());
        return 2;
    }

    boltSeed = 1;
    probe.clock.moveTo(0);
    platform::onFrameFinished(frameFinished);
    const int result = runGuarded(assembleProgram(kelvador, {frameWidth, frameHeight, windowed ? 0 : 1, probeStartUp}));
    if (result != 0) return result;
    std::printf("%s: %s\n", probe.passed ? "ok" : "WRONG", probe.seen.c_str());
    return probe.passed ? 0 : 1;
}

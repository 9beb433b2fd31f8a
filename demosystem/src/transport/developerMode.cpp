// The developer mode; see developerMode.h.
//
// The production runs on the exact clock of the transport, paced by the real one: each frame the
// transport shows the frame that the real time since the last anchor (a start, a seek, a resume)
// calls for, advancing over the frames in between without drawing them. A slow renderer thus
// skips frames but never changes one, and every frame shown is the frame demo-capture writes.
//
// When the production reads sync tracks, the mode links them to a sync editor: the editor's keys
// show in the next frame, its row seeks the transport and its pause pauses it, and every frame
// shown tells the editor its row, so the editor's cursor follows the transport.

#include "demosystem/transport/developerMode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/production.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/sound.h"
#include "demosystem/platform/window.h"
#include "demosystem/sync/editorLink.h"
#include "demosystem/sync/tracks.h"
#include "demosystem/transport/pictureReload.h"
#include "demosystem/transport/transport.h"
#include "transport/devOverlay.h"

namespace demosystem {

namespace {

constexpr long seekFrames = Transport::framesPerSecond;          // Left / Right
constexpr long longSeekFrames = 5 * Transport::framesPerSecond;  // with Shift
// How long the loop waits when there is no new frame to draw, rather than spin: playing, a
// fraction of a frame; paused, a frame, so that the overlay and the keys still answer at once.
constexpr auto idleWait = std::chrono::milliseconds(2);
constexpr auto pausedWait = std::chrono::milliseconds(16);
constexpr double rateWindowSeconds = 0.5;  // the overlay's frame rate is counted over this

struct DeveloperMode {
    const Production* production = nullptr;
    DemoCallback startUp = nullptr;  // the demo system's own, which this one wraps
    Transport transport;
    PictureWatcher pictures;
    bool paused = false;
    // The pace: `anchorFrame` was on show when the real counter read `anchorTicks`.
    long anchorFrame = 0;
    std::int64_t anchorTicks = 0;
    double ticksPerSecond = 1;
    // The music starts with the start-up and runs ahead of the production by about its length.
    double musicLeadSeconds = 0;
    std::optional<long> loopStart, loopEnd;
    // Frames drawn per second, counted since `rateTicks`.
    int framesCounted = 0;
    std::int64_t rateTicks = 0;
    double framesPerSecond = 0;
    // The sync editor, when the production has tracks.
    EditorAddress editor;
    std::unique_ptr<sync::EditorLink> link;
    char shaderProblem[64] = "";  // the overlay's line while a shader program fails
};

DeveloperMode dev;

platform::SoundStream* soundStream() { return dev.production->soundStream ? *dev.production->soundStream : nullptr; }

std::int64_t realTicks()
{
    std::int64_t ticks = 0;
    platform::readCounter(ticks);
    return ticks;
}

// The music to the production's time, paused or playing as the production is.
void followWithMusic()
{
    platform::SoundStream* stream = soundStream();
    if (!stream) return;
    platform::setSoundStreamPosition(stream, dev.transport.seconds() + dev.musicLeadSeconds);
    platform::pauseSoundStream(stream, dev.paused);
}

void reanchor()
{
    dev.anchorFrame = dev.transport.frame();
    dev.anchorTicks = realTicks();
}

void countFrame()
{
    ++dev.framesCounted;
    const std::int64_t now = realTicks();
    const double seconds = double(now - dev.rateTicks) / dev.ticksPerSecond;
    if (seconds < rateWindowSeconds) return;
    dev.framesPerSecond = dev.framesCounted / seconds;
    dev.framesCounted = 0;
    dev.rateTicks = now;
}

// The first frame in a row, and the row a frame falls in: the frame sought for the editor's row
// falls in that very row, so the link has nothing to tell back. The margin absorbs the rounding
// of the products where a row begins on a frame.
constexpr double rowMargin = 1e-6;

long frameOfRow(std::uint32_t row)
{
    const double rowsPerSecond = sync::productionTracks().tempo.rowsPerSecond();
    return long(std::ceil(row * double(Transport::framesPerSecond) / rowsPerSecond - rowMargin));
}

std::uint32_t rowOfFrame(long frame)
{
    const double rowsPerSecond = sync::productionTracks().tempo.rowsPerSecond();
    const double row = std::floor(frame * rowsPerSecond / Transport::framesPerSecond + rowMargin);
    return std::uint32_t(std::clamp(row, 0.0, double(sync::maxRow)));
}

void show(long frame)
{
    dev.transport.show(frame);
    countFrame();
    if (dev.link) dev.link->sendRow(rowOfFrame(dev.transport.frame()));
}

// Every move of the transport says on the console where it went.
void report(const char* what) { logLine("dev", "%s %.3f s", what, dev.transport.seconds()); }

// A jump the viewer asked for: the new frame at once, the pace and the music from there.
void jumpTo(long frame)
{
    show(frame);
    reanchor();
    followWithMusic();
    report("at");
}

void setPaused(bool paused)
{
    dev.paused = paused;
    reanchor();
    followWithMusic();
    report(paused ? "paused at" : "playing from");
}

bool loopSet() { return dev.loopStart && dev.loopEnd && *dev.loopStart < *dev.loopEnd; }

// What the editor asked for since the last frame. Its keys are in the tracks already; a paused
// transport draws its frame again to show them.
void followEditor()
{
    sync::EditorRequests requests;
    dev.link->poll(requests);
    if (requests.row) jumpTo(frameOfRow(*requests.row));
    if (requests.paused && *requests.paused != dev.paused) setPaused(*requests.paused);
    if (requests.save && sync::productionTracks().saveAll())
        logLine("sync", "saved %zu tracks into %s/", sync::productionTracks().size(),
                sync::productionTracks().folder().c_str());
    if (requests.keysChanged && dev.paused && !requests.row) show(dev.transport.frame());
}

void developerStartUp(char* title)
{
    const std::int64_t before = realTicks();
    dev.startUp(title);
    std::int64_t ticksPerSecond = 0;
    platform::readCounterFrequency(ticksPerSecond);
    dev.ticksPerSecond = ticksPerSecond > 0 ? double(ticksPerSecond) : 1;
    // Where the music is now that the production's clock starts; the start-up's length for a
    // stream that cannot tell.
    platform::SoundStream* stream = soundStream();
    const double musicPosition = stream ? platform::soundStreamPosition(stream) : -1;
    dev.musicLeadSeconds = musicPosition >= 0 ? musicPosition : double(realTicks() - before) / dev.ticksPerSecond;
    // Where the music is the clock, the transport's time is the music's.
    if (dev.production->clockFollowsMusic) dev.musicLeadSeconds = 0;
    if (stream) logLine("dev", "the music leads the picture by %.3f s", dev.musicLeadSeconds);
    dev.transport.begin(*dev.production);
    if (dev.production->clockFollowsMusic) followWithMusic();
    dev.pictures.start(*dev.production);
    reanchor();
    dev.rateTicks = dev.anchorTicks;
    // A production asks for its tracks in its start-up.
    if (sync::productionTracks().size() > 0 && !dev.editor.host.empty())
        dev.link = std::make_unique<sync::EditorLink>(sync::productionTracks(), dev.editor.host, dev.editor.port);
}

void developerFrame(char*)
{
    if (dev.link) followEditor();
    // A paused frame is drawn again to show a changed picture or shader; a playing one shows it next.
    int reloaded = dev.pictures.reloadChanged();
    if (const auto reloadShaders = dev.production->openGL.reloadShaders)
        reloaded += reloadShaders(dev.shaderProblem, sizeof dev.shaderProblem);
    if (reloaded > 0 && dev.paused) show(dev.transport.frame());
    if (dev.paused) {
        std::this_thread::sleep_for(pausedWait);  // the frame buffer still holds the frame on show
        return;
    }
    const double played = double(realTicks() - dev.anchorTicks) / dev.ticksPerSecond;
    const long due = dev.anchorFrame + long(played * Transport::framesPerSecond);
    if (loopSet() && due > *dev.loopEnd) return jumpTo(*dev.loopStart);
    if (due >= dev.transport.lastFrame()) {
        // Held at the last frame instead of ending, so that the maker can seek back.
        show(dev.transport.lastFrame());
        return setPaused(true);
    }
    if (due > dev.transport.frame())
        show(due);
    else
        std::this_thread::sleep_for(idleWait);
}

bool takeTransportKey(const platform::Message& message)
{
    using platform::Key;
    const Key key = message.key;
    const bool transportKey = key == Key::P || key == Key::Period || key == Key::Left || key == Key::Right ||
                              key == Key::Home || key == Key::LeftBracket || key == Key::RightBracket ||
                              key == Key::Backslash;
    if (!transportKey) return false;
    if (message.kind == platform::MessageKind::KeyUp) return true;
    if (message.kind != platform::MessageKind::KeyDown) return false;

    const long frame = dev.transport.frame();
    const long seek = message.shift ? longSeekFrames : seekFrames;
    switch (key) {
    case Key::P: setPaused(!dev.paused); break;
    case Key::Period:
        if (dev.paused) jumpTo(frame + 1);
        break;
    case Key::Left: jumpTo(frame - seek); break;
    case Key::Right: jumpTo(frame + seek); break;
    case Key::Home: jumpTo(1); break;
    case Key::LeftBracket:
        dev.loopStart = frame;
        report("loop from");
        break;
    case Key::RightBracket:
        dev.loopEnd = frame;
        report("loop to");
        break;
    case Key::Backslash:
        dev.loopStart.reset(), dev.loopEnd.reset();
        report("no loop at");
        break;
    default: break;
    }
    return true;
}

void drawOverlay(int windowWidth, int windowHeight)
{
    char time[48], state[48] = "", loop[48];
    // Frames drawn per second; a paused transport draws none.
    if (dev.paused)
        std::snprintf(time, sizeof time, "TIME %.3f  PAUSED", dev.transport.seconds());
    else
        std::snprintf(time, sizeof time, "TIME %.3f  FPS %.1f", dev.transport.seconds(), dev.framesPerSecond);
    if (dev.production->describeState) dev.production->describeState(state, sizeof state);
    char start[16] = "-", end[16] = "-";
    if (dev.loopStart) std::snprintf(start, sizeof start, "%.3f", double(*dev.loopStart) / Transport::framesPerSecond);
    if (dev.loopEnd) std::snprintf(end, sizeof end, "%.3f", double(*dev.loopEnd) / Transport::framesPerSecond);
    std::snprintf(loop, sizeof loop, "LOOP [%s %s]%s", start, end,
                  loopSet() || !(dev.loopStart || dev.loopEnd) ? "" : " OFF");
    const char* lines[4];
    int lineCount = 0;
    for (const char* line : {time, state, loop, dev.shaderProblem})
        if (line[0]) lines[lineCount++] = line;
    drawOverlayText(lines, lineCount, windowWidth, windowHeight);
}

}  // namespace

void enableDeveloperMode(DemoSystem& system, const Production& production, const EditorAddress& editor)
{
    dev.production = &production;
    dev.editor = editor;
    dev.startUp = system.startUpCallback;
    system.startUpCallback = developerStartUp;
    system.frameCallback = developerFrame;
    system.takeMessage = takeTransportKey;
    platform::onFramePresented(drawOverlay);
}

}  // namespace demosystem

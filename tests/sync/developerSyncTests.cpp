// The developer mode linked to an editor, in the demo system as `demo --dev` runs it, with a
// small production whose picture is one track: the peer (on a thread of its own, playing the
// editor) sets a key and sees it in the next frame, sets rows and sees the transport there, is
// told the rows of the demo's own transport moves and of the frames played, and saves the tracks
// into data/sync/, from where the player reads the same values back.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "demosystem/sync/tracks.h"
#include "demosystem/transport/developerMode.h"
#include "demosystem/transport/exactClock.h"
#include "platform/seam.h"
#include "tests/support/tempFolder.h"
#include "tests/sync/editorPeer.h"

using namespace demosystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The production: ten seconds of red as bright as the track "fade" says, at 120 beats a minute
// and 8 rows a beat: 16 rows a second, a row every 3.75 frames.
struct State {
    std::int64_t lastCount = 0;
    double ticksPerSecond = 1;
    float seconds = 0;
} state;
const sync::Track* fade = nullptr;
std::atomic<long> frameShown{-1};  // the production's frame, by its time
std::atomic<int> redShown{-1};     // the finished frame's red, 0 to 255

void setClock(std::int64_t now, double ticksPerSecond) { state = {now, ticksPerSecond, 0}; }

void startUp(char*)
{
    sync::setTempo(120, 8);
    fade = &sync::getTrack("fade");
    std::int64_t now = 0, frequency = 0;
    platform::readCounter(now);
    platform::readCounterFrequency(frequency);
    setClock(now, double(frequency));
}

void runFrame(std::int64_t now, FrameWork work)
{
    state.seconds += float(double(now - state.lastCount) / state.ticksPerSecond);
    state.lastCount = now;
    if (work == FrameWork::AdvanceOnly) return;
    frameShown = std::lround(state.seconds * 60);
    glClearColor(fade->valueAt(sync::rowAt(state.seconds)), 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void frame(char*) {}

const Production production = [] {
    Production handed;
    handed.startUp = startUp;
    handed.frame = frame;
    handed.runFrame = runFrame;
    handed.setClock = setClock;
    handed.seconds = 10;
    handed.state = &state;
    handed.stateSize = sizeof state;
    return handed;
}();

// The test's steps that need the demo's own keys: the peer asks, a frame presses them.
enum class Ask { Nothing, StepAndSeek, Home, Quit };
std::atomic<Ask> asked{Ask::Nothing};
std::atomic<bool> keysPressed{false};

constexpr ExactClock counter{60};
DemoSystem* demo = nullptr;
DemoCallback developerFrame = nullptr;
long calls = 0;

void press(platform::Key key)
{
    platform::Message message;
    message.kind = platform::MessageKind::KeyDown;
    message.key = key;
    demo->takeMessage(message);
}

void scriptedFrame(char* title)
{
    ++calls;
    platform::driveCounter(counter.ticksOf(calls), counter.ticksPerSecond());
    switch (asked.exchange(Ask::Nothing)) {
    case Ask::StepAndSeek:
        press(platform::Key::Period);  // paused: one frame on
        press(platform::Key::Right);   // a second on
        keysPressed = true;
        break;
    case Ask::Home:
        press(platform::Key::Home);
        keysPressed = true;
        break;
    case Ask::Quit: return platform::postQuitMessage(0);
    case Ask::Nothing: break;
    }
    developerFrame(title);
}

// The editor's side, step by step; each wait is bounded, and the first failure ends the script.
struct EditorScript {
    EditorPeer& peer;
    std::vector<std::string> failures;
    EditorPeer::Pump wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };

    template <class Done> bool until(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + syncPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            wait();
        }
        return true;
    }
    bool check(bool holds, const std::string& what)
    {
        if (!holds) failures.push_back(what);
        return holds;
    }
    bool expectRow(std::uint32_t row)
    {
        return check(peer.receive(5, wait) == EditorPeer::setRow(row), "told row " + std::to_string(row));
    }

    void run()
    {
        if (!check(peer.accept(wait) && peer.handshake({"fade"}, wait), "the greeting and the track asked for"))
            return;
        // What an editor sends on a link: its pause, its cursor.
        peer.send(EditorPeer::pause(true));
        peer.send(EditorPeer::setRow(40));
        // Row 40 is 2.5 s: frame 150 exactly.
        if (!check(until([] { return frameShown == 150; }), "the transport at the editor's row 40")) return;
        peer.drain();  // the rows of the frames played before the pause came
        peer.send(EditorPeer::setKey(0, 40, 0.5f, 0));
        if (!check(until([] { return std::abs(redShown - 128) <= 1; }), "the key shown while paused")) return;
        // Row 41 begins at 153.75 frames: the first frame in it is 154.
        peer.send(EditorPeer::setRow(41));
        if (!check(until([] { return frameShown == 154; }), "the transport at the editor's row 41")) return;

        // One frame on stays in row 41 and tells nothing; a second on is frame 215, row 57.
        asked = Ask::StepAndSeek;
        if (!check(until([] { return keysPressed.exchange(false); }), "the keys pressed")) return;
        if (!expectRow(57)) return;
        asked = Ask::Home;
        if (!check(until([] { return keysPressed.exchange(false); }), "Home pressed")) return;
        if (!expectRow(0)) return;

        // Played, each new row is told as the frames reach it.
        peer.send(EditorPeer::setKey(0, 0, 1, 1));
        peer.send(EditorPeer::pause(false));
        for (std::uint32_t row = 1; row <= 3; ++row)
            if (!expectRow(row)) return;
        peer.send(EditorPeer::pause(true));
        peer.send(EditorPeer::saveTracks());
        // Written in the frame that takes the save, before the frame that takes the quit.
        check(until([] { return std::filesystem::exists("data/sync/sync_fade.track"); }), "the track saved");
    }
};

TEST(DeveloperSync, followsTheEditorAndTellsItTheRowAndSavesWhatThePlayerReads)
{
    TempWorkingFolder folder;
    EditorPeer peer;
    platform::keepWindowHidden(true);
    platform::driveCounter(0, counter.ticksPerSecond());
    platform::onFrameFinished([](unsigned width, unsigned height) {
        unsigned char pixel[4] = {};
        glReadPixels(GLint(width / 2), GLint(height / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        redShown = pixel[0];
    });
    DemoSystem& system = assembleProgram(production, {160, 120, 0});
    enableDeveloperMode(system, production, {"127.0.0.1", peer.port()});
    demo = &system;
    developerFrame = system.frameCallback;
    system.frameCallback = scriptedFrame;

    demosystem::LogRecorder log;
    EditorScript script{peer, {}};
    std::thread editor([&] {
        script.run();
        asked = Ask::Quit;
    });
    const int exitCode = runGuarded(system);
    editor.join();
    platform::seam::reset();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(script.failures, std::vector<std::string>{}) << log.text();

    // The player reads the saved track back to the editor's values.
    sync::TrackSet player;
    const sync::Track& saved = player.track("fade");
    for (double row : {0.0, 20.0, 39.5, 40.0, 41.0, 100.0})
        EXPECT_EQ(saved.valueAt(row), fade->valueAt(row)) << row;
    EXPECT_FLOAT_EQ(saved.valueAt(20), 0.75f) << "linear from row 0's 1 to row 40's 0.5";
}

}  // namespace

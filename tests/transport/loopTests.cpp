// The developer mode's loop marks, at the frame: `[` and `]` mark the frame on show, and played
// on, the loop shows its first mark again after its last. The demo system runs as the demo runs
// it, on the platform's counter set one frame on for every frame, so that each frame the paced
// transport shows is known; the keys come between two frames, as the window's would.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"
#include "demosystem/program/program.h"
#include "demosystem/transport/developerMode.h"
#include "demosystem/transport/exactClock.h"
#include "platform/seam.h"
#include "productions/kelvador/production.h"

using namespace demosystem;

namespace {

constexpr ExactClock counter{60};  // one frame of the transport a frame of the demo system
constexpr long lastCall = 30;

// The key sent before each frame, by the frame's number; frames 1 to 5 play.
struct Press {
    long call;
    platform::Key key;
};
// clang-format off
constexpr Press script[] = {
    {6,  platform::Key::P},             // paused at frame 5
    {7,  platform::Key::Period},        // 6
    {8,  platform::Key::Period},        // 7
    {9,  platform::Key::LeftBracket},   // loop from 7
    {10, platform::Key::Period},        // 8
    {11, platform::Key::Period},        // 9
    {12, platform::Key::RightBracket},  // loop to 9
    {13, platform::Key::P},             // played on from 9: 7, 8, 9, 7, 8, 9, ...
};
// clang-format on

DemoSystem* demo = nullptr;
DemoCallback developerFrame = nullptr;
long calls = 0;

void scriptedFrame(char* title)
{
    ++calls;
    if (calls == lastCall) return platform::postQuitMessage(0);
    platform::seam::setCounter(counter.ticksOf(calls), counter.ticksPerSecond());
    for (const Press& press : script)
        if (press.call == calls) {
            platform::Message message;
            message.kind = platform::MessageKind::KeyDown;
            message.key = press.key;
            demo->takeMessage(message);
        }
    developerFrame(title);
}

// The transport's console lines: where each move went.
std::vector<std::string> transportMoves(const std::string& output)
{
    std::vector<std::string> moves;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("(dev) ", 0) == 0 && line.find("music") == std::string::npos) moves.push_back(line);
    return moves;
}

}  // namespace

TEST(Loop, PlaysFromTheFrameMarkedFirstToTheFrameMarkedLast)
{
    platform::seam::keepWindowHidden(true);
    platform::seam::setCounter(0, counter.ticksPerSecond());
    DemoSystem& system = assembleProgram(kelvador, {640, 480, 0});
    enableDeveloperMode(system, kelvador);
    demo = &system;
    developerFrame = system.frameCallback;
    system.frameCallback = scriptedFrame;
    demosystem::LogRecorder console;
    ASSERT_EQ(runGuarded(system), 0);
    const std::vector<std::string> moves = transportMoves(console.text());

    // Frame 7 is 0.117 s, frame 9 0.150 s. Played on, frame 10 is due at call 14, where the
    // loop goes back to 7, and so every third call: 14, 17, 20, 23, 26, 29.
    const std::string loopStart = "(dev) at 0.117 s";
    const std::vector<std::string> expected = {
        "(dev) paused at 0.083 s",
        "(dev) at 0.100 s",
        "(dev) at 0.117 s",
        "(dev) loop from 0.117 s",
        "(dev) at 0.133 s",
        "(dev) at 0.150 s",
        "(dev) loop to 0.150 s",
        "(dev) playing from 0.150 s",
        loopStart,
        loopStart,
        loopStart,
        loopStart,
        loopStart,
        loopStart,
    };
    EXPECT_EQ(moves, expected);
}

// A production with a slow start-up, for the start-up's end-to-end test: it starts its
// soundtrack, then waits on the counter for SLOW_START_SECONDS (default 1.5) as a loading screen
// might (saying so first), and asks for the music as its clock. Its frames compare its time with the music's from
// 2 s to 3.5 s of its time (its first frame is where the music is, past the start-up's wait) and
// print the mean difference, then it ends. Built as the demo
// (slow_start) and as its capture tool (slow_start-capture).

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "demosystem/core/production.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/sound.h"
#include "demosystem/program/program.h"

using namespace demosystem;

namespace {

struct State {
    std::int64_t lastCount = 0;
    double ticksPerSecond = 1;
    float seconds = 0;
    double differenceSum = 0;  // the picture's time minus the music's, over the frames compared
    int compared = 0;
} state;

constexpr float length = 4;
platform::SoundStream* soundStream = nullptr;
bool soundWanted = true;

void setClock(std::int64_t now, double ticksPerSecond)
{
    state.lastCount = now;
    state.ticksPerSecond = ticksPerSecond;
}

void startUp(char*)
{
    if (soundWanted && platform::initSound(44100, 8, platform::soundKeepPlayingUnfocused)) {
        soundStream = platform::openSoundStream("data/soundtrack.mp3", platform::soundLoopOff, 0);
        platform::playSoundStream(platform::soundAnyChannel, soundStream);
    }
    const char* wait = std::getenv("SLOW_START_SECONDS");
    const double seconds = wait ? std::atof(wait) : 1.5;
    demosystem::logLine("slow", "start-up: waiting %.1f s", seconds);
    std::int64_t start = 0, now = 0, frequency = 1;
    platform::readCounterFrequency(frequency);
    platform::readCounter(start);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        platform::readCounter(now);
    } while (double(now - start) / double(frequency) < seconds);
    setClock(now, double(frequency));
}

void runFrame(std::int64_t now, FrameWork work)
{
    state.seconds += float(double(now - state.lastCount) / state.ticksPerSecond);
    state.lastCount = now;
    const double music = soundStream ? platform::soundStreamPosition(soundStream) : -1;
    if (music >= 0 && state.seconds >= 2 && state.seconds < 3.5f) {
        state.differenceSum += state.seconds - music;
        ++state.compared;
    }
    if (state.seconds > length) {
        if (state.compared > 0)
            demosystem::logLine("slow", "picture minus music %.4f s over %d frames",
                                state.differenceSum / state.compared, state.compared);
        platform::postQuitMessage(0);
    }
    if (work == FrameWork::AdvanceOnly) return;
    glClearColor(state.seconds / length, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void frame(char*)
{
    std::int64_t now = 0;
    platform::readCounter(now);
    runFrame(now, FrameWork::Draw);
}

const Production slowStart = [] {
    Production handed;
    handed.programName = "slow_start";
    handed.name = "SLOW START";
    handed.startUp = startUp;
    handed.frame = frame;
    handed.runFrame = runFrame;
    handed.setClock = setClock;
    handed.seconds = length;
    handed.state = &state;
    handed.stateSize = sizeof state;
    handed.soundtrackPath = "data/soundtrack.mp3";
    handed.soundStream = &soundStream;
    handed.soundWanted = &soundWanted;
    handed.clockFollowsMusic = true;
    return handed;
}();

}  // namespace

int main(int argc, char** argv)
{
#ifdef SLOW_START_CAPTURE
    return runCapture(slowStart, argc, argv);
#else
    return runDemo(slowStart, argc, argv);
#endif
}

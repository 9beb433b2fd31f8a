// The smallest production, built against the installed demo system: two seconds of a colour that
// turns from red to blue. Its program is the framework's capture tool, so the install test can run
// it without a window and read the frame it writes.

#include <GL/gl.h>

#include <demosystem/core/production.h>
#include <demosystem/platform/clock.h>
#include <demosystem/platform/events.h>
#include <demosystem/program/program.h>

using namespace demosystem;

namespace {

struct State {
    std::int64_t lastCount = 0;
    double ticksPerSecond = 1;
    float seconds = 0;
} state;

constexpr float length = 2;

void setClock(std::int64_t now, double ticksPerSecond)
{
    state.lastCount = now;
    state.ticksPerSecond = ticksPerSecond;
}

void runFrame(std::int64_t now, FrameWork work)
{
    state.seconds += float(double(now - state.lastCount) / state.ticksPerSecond);
    state.lastCount = now;
    if (state.seconds > length) platform::postQuitMessage(0);
    if (work == FrameWork::AdvanceOnly) return;
    const float blue = state.seconds / length;
    glClearColor(1 - blue, 0, blue, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void startUp(char*)
{
    std::int64_t now = 0, ticksPerSecond = 0;
    platform::readCounter(now);
    platform::readCounterFrequency(ticksPerSecond);
    setClock(now, double(ticksPerSecond));
}

void frame(char*)
{
    std::int64_t now = 0;
    platform::readCounter(now);
    runFrame(now, FrameWork::Draw);
}

Production tiny()
{
    Production production;
    production.startUp = startUp;
    production.frame = frame;
    production.runFrame = runFrame;
    production.setClock = setClock;
    production.seconds = length;
    production.state = &state;
    production.stateSize = sizeof state;
    return production;
}

}  // namespace

int main(int argc, char** argv) { return runCapture(tiny(), argc, argv); }

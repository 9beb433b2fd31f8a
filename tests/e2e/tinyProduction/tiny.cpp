// The smallest production, built against the installed demo system: two seconds of a colour that
// turns from red to blue. Its program is the framework's capture tool, so the install test can run
// it without a window and read the frame it writes.

#include <GL/gl.h>

#include <demosystem/core/production.h>
#include <demosystem/program/program.h>

using namespace demosystem;

namespace {

struct State {
    ProductionClock clock;
} state;

constexpr float length = 2;

void runFrame(std::int64_t, FrameWork work)
{
    if (work == FrameWork::AdvanceOnly) return;
    const float blue = state.clock.seconds / length;
    glClearColor(1 - blue, 0, blue, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Only what the framework cannot know: the framework starts, advances and ends the clock.
Production tiny()
{
    Production production;
    production.runFrame = runFrame;
    production.seconds = length;
    production.state = &state;
    production.stateSize = sizeof state;
    production.clock = &state.clock;
    return production;
}

}  // namespace

int main(int argc, char** argv) { return runCapture(tiny(), argc, argv); }

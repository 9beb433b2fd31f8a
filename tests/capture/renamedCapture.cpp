// A capture tool installed under another command than its production's name gives it, as a
// package may install one: the production `plain` says its capture tool is `renamed-capture`,
// which its help, usage and messages then name. It reads no data and draws a grey frame.

#include <GL/gl.h>

#include "demosystem/core/production.h"
#include "demosystem/program/program.h"

using namespace demosystem;

namespace {

struct State {
    ProductionClock clock;
} state;

void runFrame(std::int64_t, FrameWork work)
{
    if (work == FrameWork::AdvanceOnly) return;
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

const Production plain = [] {
    Production handed;
    handed.programName = "plain";
    handed.captureCommand = "renamed-capture";
    handed.runFrame = runFrame;
    handed.clock = &state.clock;
    handed.seconds = 1;
    handed.state = &state;
    handed.stateSize = sizeof state;
    return handed;
}();

}  // namespace

int main(int argc, char** argv) { return runCapture(plain, argc, argv); }

#pragma once
// A production's programs, put together by the demo system: `runDemo` is the whole of a demo's
// main (its command line, the developer mode with --dev), `runCapture` the whole of a capture
// tool's (demo-capture). Both check the production's record before anything else, and both read
// the data files from data/ in the current directory, or else from data/ beside the program.

#include <cstdint>
#include <string>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/production.h"

namespace demosystem {

struct ProgramOptions {
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t fullscreen = 1;
    // A tool's own start-up that runs the production's (runStartUp) and then sets its clock;
    // null: the production's.
    DemoCallback startUp = nullptr;
    // Whether a production that asks for a debug context gets one (--dev).
    bool debugContext = false;
};

// Creates the mesh object, the demo system (32-bit colour, 16-bit depth, titled with the
// production's `programName`, no parameters) and the image loader, in this order, into the
// process-wide pointers; none is ever destroyed. Returns the demo system with the production's
// callbacks, or the framework's where the record leaves them out, ready to run, and the
// OpenGL context the production asks for requested.
DemoSystem& assembleProgram(const Production& production, const ProgramOptions& options = {});

// The production's start-up as the programs run it: the record's, then the start of its clock,
// unless its own start-up with its own `setClock` starts it.
void runStartUp(const Production& production, char* title);

// The check both programs start with: false, after one line naming what is wrong with the
// record, when the production cannot run (the program then ends with exit code 2). The line
// starts with the program's name, `programName` and `suffix` ("-capture" for the capture tool).
bool productionRecordValid(const Production& production, const char* suffix);

// Whether the production reads files: pictures or a soundtrack.
bool readsData(const Production& production);

// Where the data/ folder the programs read is: in the current directory, or else beside the
// program, which then becomes the current directory (one line says so). False when it is in
// neither place.
bool findDataFolder(const char* program);

// The demo: reads the command line, puts the demo system together with the production and runs
// it; the result is the exit code. `showSetupDialog`: the dialog is shown even without --setup.
int runDemo(const Production& production, int argc, char** argv, bool showSetupDialog = false);

// demo-capture: the production on a driven clock, written to PNG files or a video (--help).
int runCapture(const Production& production, int argc, char** argv);

}  // namespace demosystem

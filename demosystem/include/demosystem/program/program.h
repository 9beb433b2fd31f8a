#pragma once
// A production's programs, put together by the demo system: `runDemo` is the whole of a demo's
// main (its command line, the developer mode with --dev), `runCapture` the whole of a capture
// tool's (demo-capture). Both read the data files from the current directory.

#include <cstdint>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/production.h"

namespace demosystem {

struct ProgramOptions {
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t fullscreen = 1;
    // A tool's own start-up that runs the production's and then sets its clock; null: the
    // production's.
    DemoCallback startUp = nullptr;
};

// Creates the mesh object, the demo system (32-bit colour, 16-bit depth, titled "demo", no
// parameters) and the image loader, in this order, into the process-wide pointers; none is ever
// destroyed. Returns the demo system with the production's callbacks, ready to run.
DemoSystem& assembleProgram(const Production& production, const ProgramOptions& options = {});

// Whether the current directory holds the data/ folder, which the demo and the capture tool both
// need and say so when it is missing.
bool dataFolderHere();

// The demo: reads the command line, puts the demo system together with the production and runs
// it; the result is the exit code. `showSetupDialog`: the dialog is shown even without --setup.
int runDemo(const Production& production, int argc, char** argv, bool showSetupDialog = false);

// demo-capture: the production on a driven clock, written to PNG files or a video (--help).
int runCapture(const Production& production, int argc, char** argv);

}  // namespace demosystem

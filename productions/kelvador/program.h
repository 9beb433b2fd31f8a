#pragma once
// How the program is put together: the three long-lived objects in their order, and the demo
// system with the production's two callbacks. The demo, demo-capture and the benchmark probe all
// start this way and differ only in the options below.

#include <cstdint>

#include "demosystem/core/demoSystem.h"
#include "productions/kelvador/production.h"

struct ProgramOptions {
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t fullscreen = 1;
    // The production's start-up, or a tool's own that runs it and then sets its clock.
    DemoCallback startUp = productionStartUp;
};

// Creates the mesh object, the demo system (32-bit colour, 16-bit depth, titled "demo", no
// parameters) and the image loader, in this order, into the process-wide pointers; none is ever
// destroyed. Returns the demo system, ready to run.
DemoSystem& assembleProgram(const ProgramOptions& options = {});

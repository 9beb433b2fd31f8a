// The program's entry point: puts the demo system together with the production and runs it.
// The data files are read from the current directory. `--dev` switches on the developer mode
// (production/developerMode.h); without it the demo runs exactly as it always has.

#include <cstring>

#include "core/demoSystem.h"
#include "production/developerMode.h"
#include "production/program.h"

// The setup dialog stays off unless the build switches it on.
#ifndef DEMO_SHOW_SETUP_DIALOG
#define DEMO_SHOW_SETUP_DIALOG 0
#endif

int main(int argc, char** argv)
{
    DemoSystem& system = assembleProgram();
    system.showSetupDialog = DEMO_SHOW_SETUP_DIALOG;
    if (argc > 1 && std::strcmp(argv[1], "--dev") == 0) enableDeveloperMode(system);
    return runGuarded(system);
}

// The program's entry point: puts the demo system together with the production and runs it.
// It takes no command-line options; the data files are read from the current directory.

#include "core/demoSystem.h"
#include "production/program.h"

// The setup dialog stays off unless the build switches it on.
#ifndef DEMO_SHOW_SETUP_DIALOG
#define DEMO_SHOW_SETUP_DIALOG 0
#endif

int main()
{
    DemoSystem& system = assembleProgram();
    system.showSetupDialog = DEMO_SHOW_SETUP_DIALOG;
    return runGuarded(system);
}

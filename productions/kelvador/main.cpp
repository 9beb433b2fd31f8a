// The program's entry point: reads the command line, puts the demo system together with the
// production and runs it. With no options it runs exactly as the demo system's defaults say; the
// data files are read from the current directory. `--dev` switches on the developer mode
// (production/developerMode.h).

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "demosystem/core/commandLine.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/platform/window.h"
#include "demosystem/transport/developerMode.h"
#include "productions/kelvador/program.h"
#include "productions/kelvador/startUp.h"

// The setup dialog stays off unless the build switches it on (or --setup asks for it).
#ifndef DEMO_SHOW_SETUP_DIALOG
#define DEMO_SHOW_SETUP_DIALOG 0
#endif

namespace {

// A new user who starts the demo from the wrong folder sees a white band for 30 seconds; say why
// first, then run as always.
void warnWithoutData()
{
    struct stat info;
    if (stat("data", &info) == 0 && S_ISDIR(info.st_mode)) return;
    std::fprintf(stderr,
                 "demo: there is no data/ folder here, so the pictures and the soundtrack will be missing; "
                 "run it from the folder that holds data/ (scripts/run in the sources), or run the installed "
                 "`kelvador` command\n");
}

// The tests' seam: the settings the options give, printed instead of opening the window.
void printSettings(const DemoSystem& system, const CommandLine& options)
{
    std::printf("%ux%u colour %u depth %u fullscreen %d setup %d scale ", displaySettings.width, displaySettings.height,
                displaySettings.colourBits, displaySettings.depthBits, displaySettings.fullscreen,
                system.showSetupDialog);
    if (options.renderScale == platform::fitRenderScale)
        std::printf("auto");
    else
        std::printf("%g", options.renderScale);
    std::printf(" sound %d dev %d\n", soundtrackWanted ? 1 : 0, options.developerMode ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine parsed = parseCommandLine(argc, argv, stdout, stderr);
    if (parsed.exitCode) return *parsed.exitCode;
    const CommandLine& options = parsed.options;

    warnWithoutData();
    soundtrackWanted = options.sound;
    platform::requestRenderScale(options.renderScale);
    DemoSystem& system = assembleProgram();
    applyCommandLine(options, displaySettings);
    system.showSetupDialog = DEMO_SHOW_SETUP_DIALOG || options.showSetupDialog;
    if (std::getenv("DEMO_PRINT_SETTINGS")) {
        printSettings(system, options);
        return 0;
    }
    if (options.developerMode) enableDeveloperMode(system);
    return runGuarded(system);
}

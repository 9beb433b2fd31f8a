// The demo: checks the production's record, reads the command line, puts the demo system
// together with the production and runs it. With no options it runs exactly as the demo
// system's defaults say; the data files are read from the current directory, or else from beside
// the program. `--dev` switches on the developer mode (demosystem/transport/developerMode.h).

#include <cstdio>
#include <cstdlib>

#include "core/commandLine.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "demosystem/transport/developerMode.h"
#include "demosystem/transport/musicClock.h"

namespace demosystem {

namespace {

// A new user who starts the demo from the wrong folder sees a white band for 30 seconds; say why
// first, then run as always.
void warnWithoutData(const Production& production)
{
    if (findDataFolder(production.programName) || !readsData(production)) return;
    logUntagged(LogStream::Error, production.programName,
                "%s: there is no data/ folder here, so the pictures and the soundtrack will be missing; "
                "run it from the folder that holds data/%s",
                production.programName, production.dataFolderHint ? production.dataFolderHint : "");
}

// The tests' seam: the settings the options give, printed instead of opening the window.
void printSettings(const DemoSystem& system, const CommandLine& options, const char* program)
{
    char scale[32] = "auto", editor[300] = "";
    if (options.renderScale != platform::fitRenderScale) std::snprintf(scale, sizeof scale, "%g", options.renderScale);
    if (!options.syncHost.empty())
        std::snprintf(editor, sizeof editor, " sync %s:%u", options.syncHost.c_str(), unsigned(options.syncPort));
    logUntagged(LogStream::Out, program, "%ux%u colour %u depth %u fullscreen %d setup %d scale %s sound %d dev %d%s",
                displaySettings.width, displaySettings.height, displaySettings.colourBits, displaySettings.depthBits,
                displaySettings.fullscreen, system.showSetupDialog, scale, options.sound ? 1 : 0,
                options.developerMode ? 1 : 0, editor);
}

}  // namespace

int runDemo(const Production& production, int argc, char** argv, bool showSetupDialog)
{
    if (!productionRecordValid(production, "")) return 2;
    const ParsedCommandLine parsed = parseCommandLine(production, argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    const CommandLine& options = parsed.options;

    warnWithoutData(production);
    if (production.soundWanted) *production.soundWanted = options.sound;
    platform::requestRenderScale(options.renderScale);
    ProgramOptions programOptions;
    programOptions.debugContext = options.developerMode;
    DemoSystem& system = assembleProgram(production, programOptions);
    applyCommandLine(options, displaySettings);
    system.showSetupDialog = showSetupDialog || options.showSetupDialog;
    if (std::getenv("DEMO_PRINT_SETTINGS")) {
        printSettings(system, options, production.programName);
        return 0;
    }
    if (options.developerMode) {
        EditorAddress editor;
#ifdef __EMSCRIPTEN__
        // A page's sockets are WebSockets, which no editor speaks without a bridge: a page links
        // only to the editor its address names (?sync=HOST:PORT), else to none.
        editor.host.clear();
#endif
        if (!options.syncHost.empty()) editor = {options.syncHost, options.syncPort};
        enableDeveloperMode(system, production, editor);
    } else if (production.clockFollowsMusic) {
        enableMusicClock(system, production);
    }
    return runGuarded(system);
}

}  // namespace demosystem

// The program put together (see program.h): the record's check, the data folder, and the
// callbacks the framework supplies where the record leaves them out.

#include "demosystem/program/program.h"

#include <filesystem>
#include <system_error>

#include "core/productionRecord.h"
#include "demosystem/core/setupDialog.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/clock.h"
#include "platform/paths.h"
#include "demosystem/platform/window.h"

namespace demosystem {

namespace {

const gl::ContextRequest* contextRequest = nullptr;
DemoCallback startUpAfterContext = nullptr;

// The production's OpenGL, ready before its start-up: the functions it calls loaded.
void prepareContextThenStartUp(char* title)
{
    if (!contextRequest->prepare(*contextRequest)) throw "Could not load the OpenGL functions!";
    startUpAfterContext(title);
}

// The production the framework's own callbacks run; the demo system calls them with the title
// alone.
const Production* running = nullptr;

void defaultFrame(char*)
{
    std::int64_t now = 0;
    platform::readCounter(now);
    runProductionFrame(*running, now, FrameWork::Draw);
}

void defaultStartUp(char* title) { runStartUp(*running, title); }

bool holdsData(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder / "data", error);
}

}  // namespace

DemoSystem& assembleProgram(const Production& production, const ProgramOptions& options)
{
    running = &production;
    platform::nameProgram(production.windowClass, production.iconPng, production.iconPngSize);
    const gl::ContextRequest& request = production.openGL;
    platform::requestContext({request.profile == gl::Profile::Core, request.majorVersion, request.minorVersion,
                              request.debug && options.debugContext});
    setupDialogFor(production);
    meshObject = new MeshObject;
    demoSystem = new DemoSystem(options.width, options.height, 32, 16, options.fullscreen, production.programName, "");
    imageLoader = new ImageLoader;
    imageLoader->recognition = production.pictureRecognition;
    const bool ownStartUp = production.startUp && !production.clock;
    demoSystem->startUpCallback = options.startUp ? options.startUp : ownStartUp ? production.startUp : defaultStartUp;
    demoSystem->frameCallback = production.frame ? production.frame : defaultFrame;
    if (request.prepare) {
        contextRequest = &request;
        startUpAfterContext = demoSystem->startUpCallback;
        demoSystem->startUpCallback = prepareContextThenStartUp;
    }
    return *demoSystem;
}

// A production with a `clock`, or with no start-up of its own, leaves the start of its clock to
// the framework, once everything is loaded.
void runStartUp(const Production& production, char* title)
{
    if (production.startUp) production.startUp(title);
    if (production.startUp && production.setClock) return;  // it started its own clock last
    std::int64_t now = 0, ticksPerSecond = 0;
    platform::readCounter(now);
    platform::readCounterFrequency(ticksPerSecond);
    setProductionClock(production, now, double(ticksPerSecond));
}

bool productionRecordValid(const Production& production, const char* suffix)
{
    const std::string problem = checkProduction(production);
    if (problem.empty()) return true;
    // A name that cannot be the program's own gives way to the demo system's.
    const bool named = production.programName && production.programName[0];
    const std::string program = std::string(named ? production.programName : "demo") + suffix;
    logUntagged(LogStream::Error, program.c_str(), "%s: %s", program.c_str(), problem.c_str());
    return false;
}

bool readsData(const Production& production) { return production.pictureCount > 0 || production.soundtrackPath; }

bool findDataFolder(const char* program)
{
    if (holdsData(".")) return true;
    const std::string folder = platform::programFolder();
    if (folder.empty() || !holdsData(folder)) return false;
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) return false;
    logUntagged(LogStream::Error, program, "%s: no data/ folder here, so it reads the one beside the program: %sdata/",
                program, folder.c_str());
    return true;
}

}  // namespace demosystem

// The program put together; see program.h.

#include "demosystem/program/program.h"

#include <sys/stat.h>

#include "demosystem/image/imageLoader.h"
#include "demosystem/object3d/object3d.h"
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

}  // namespace

DemoSystem& assembleProgram(const Production& production, const ProgramOptions& options)
{
    platform::nameProgram(production.windowClass, production.iconPng, production.iconPngSize);
    const gl::ContextRequest& request = production.openGL;
    platform::requestContext({request.profile == gl::Profile::Core, request.majorVersion,
                              request.minorVersion, request.debug && options.debugContext});
    meshObject = new MeshObject;
    demoSystem = new DemoSystem(options.width, options.height, 32, 16, options.fullscreen, "demo", "");
    imageLoader = new ImageLoader;
    demoSystem->startUpCallback = options.startUp ? options.startUp : production.startUp;
    demoSystem->frameCallback = production.frame;
    if (request.prepare) {
        contextRequest = &request;
        startUpAfterContext = demoSystem->startUpCallback;
        demoSystem->startUpCallback = prepareContextThenStartUp;
    }
    return *demoSystem;
}

bool dataFolderHere()
{
    struct stat info;
    return stat("data", &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace demosystem

// The program put together; see program.h.

#include "demosystem/program/program.h"

#include <sys/stat.h>

#include "demosystem/image/imageLoader.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/window.h"

namespace demosystem {

DemoSystem& assembleProgram(const Production& production, const ProgramOptions& options)
{
    platform::nameProgram(production.windowClass, production.iconPng, production.iconPngSize);
    meshObject = new MeshObject;
    demoSystem = new DemoSystem(options.width, options.height, 32, 16, options.fullscreen, "demo", "");
    imageLoader = new ImageLoader;
    demoSystem->startUpCallback = options.startUp ? options.startUp : production.startUp;
    demoSystem->frameCallback = production.frame;
    return *demoSystem;
}

bool dataFolderHere()
{
    struct stat info;
    return stat("data", &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace demosystem

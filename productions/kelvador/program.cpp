// The program put together; see program.h.

#include "productions/kelvador/program.h"

#include "demosystem/image/imageLoader.h"
#include "demosystem/object3d/object3d.h"

DemoSystem& assembleProgram(const ProgramOptions& options)
{
    meshObject = new MeshObject;
    demoSystem = new DemoSystem(options.width, options.height, 32, 16, options.fullscreen, "demo", "");
    imageLoader = new ImageLoader;
    demoSystem->startUpCallback = options.startUp;
    demoSystem->frameCallback = productionFrame;
    return *demoSystem;
}

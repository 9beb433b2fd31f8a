// The program's entry point: puts the demo system together with the production and runs it.
// It takes no command-line options; the data files are read from the current directory.

#include "core/demoSystem.h"
#include "image/imageLoader.h"
#include "object3d/object3d.h"
#include "production/production.h"

// The setup dialog stays off unless the build switches it on.
#ifndef DEMO_SHOW_SETUP_DIALOG
#define DEMO_SHOW_SETUP_DIALOG 0
#endif

int main()
{
    meshObject = new MeshObject;
    demoSystem = new DemoSystem(640, 480, 32, 16, 1, "demo", "");
    imageLoader = new ImageLoader;
    demoSystem->showSetupDialog = DEMO_SHOW_SETUP_DIALOG;
    demoSystem->startUpCallback = productionStartUp;
    demoSystem->frameCallback = productionFrame;
    return runGuarded(*demoSystem);
}

#pragma once
// The demo system: the one object that owns the window, the OpenGL context, the frame clock
// and the main loop, and hands each frame to the production through two callbacks.

#include <cstdint>

#include "demosystem/core/displaySettings.h"
#include "demosystem/core/frameTimer.h"
#include "demosystem/core/production.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"

namespace demosystem {

class DemoSystem;
class MeshObject;
class ImageLoader;

constexpr unsigned appTitleSize = 64;        // terminator included
constexpr unsigned appParametersSize = 256;  // terminator included
constexpr unsigned messageBufferSize = 1200;

extern std::int32_t keepRunning;  // cleared by an aborted setup dialog and by the quit message
extern char appTitle[appTitleSize];
extern char appParameters[appParametersSize];
extern platform::Window* mainWindow;

// The three long-lived objects that the entry point creates; none is ever destroyed.
extern DemoSystem* demoSystem;
extern MeshObject* meshObject;
extern ImageLoader* imageLoader;

class DemoSystem {
public:
    // Fills `displaySettings`; `name` (at most 40 characters) becomes the title.
    DemoSystem(std::int32_t width, std::int32_t height, std::int32_t colourBits, std::int32_t depthBits,
               std::int32_t fullscreen, const char* name, const char* parameters);

    // Opens the window and runs the production until a quit request; the result is the exit code.
    int run();

    // Shows the help box for a non-empty parameter string and returns 1; 0 for an empty one.
    int showCommandLineHelp(const char* text);
    bool setupPixelFormat();
    bool enterFullscreenMode();
    void setupProjection();
    // The projection and the OpenGL state that every production starts from.
    void setupInitialState();

    char* messageBuffer;  // scratch for every text the core formats
    std::int32_t showSetupDialog;
    DemoCallback startUpCallback = nullptr;
    DemoCallback frameCallback = nullptr;
    // Sees every window message before the window procedure; one it takes (returns true for)
    // goes no further. Null: every message goes to the window procedure.
    bool (*takeMessage)(const platform::Message& message) = nullptr;
    platform::Message lastMessage;
    platform::DrawSurface* deviceContext = nullptr;
    platform::GLContext* renderingContext = nullptr;
    FrameTimer frameTimer;
};

long windowProc(platform::Window* window, const platform::Message& message);

// Runs the demo system; a text thrown out of it (the callbacks included) is shown in an
// "ERROR!" box and gives the exit code 1. The last resort for a production's fatal error.
int runGuarded(DemoSystem& system);

}  // namespace demosystem

#pragma once
// What the SDL part's files share about the one window, its drawing surface and its context, for
// this folder only.

#include <SDL.h>

#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "platform/sdl/offscreenFrame.h"

namespace demosystem::platform {

struct Window {
    SDL_Window* sdlWindow = nullptr;
};

struct DrawSurface {
    Window* window = nullptr;
    PixelFormat format{32, 16, true};
    unsigned width = 0;  // of the frames: the drawing area times the render scale
    unsigned height = 0;
};

struct GLContext {
    SDL_GLContext sdlContext = nullptr;
    DrawSurface* surface = nullptr;
    OffscreenFrame frame;  // none: drawing straight into the window
};

Window* mainWindowOrNull();
WindowProc windowProcOrNull();
// The context, from its creation to its deletion; null otherwise.
const GLContext* liveContextOrNull();

// The class name goes in before the display is opened, the icon once the window exists.
void nameWindowClass();
void showProgramIcon(SDL_Window* window);

#ifdef __EMSCRIPTEN__
namespace web {
// Gives the browser its turn and returns when it asks for the next frame (web/webDesktop.cpp).
void waitForAnimationFrame();
// Mends what the OpenGL emulation's shaders for the current context draw wrongly (web/webGL.cpp).
void mendEmulatedShaders();
// The web backend's own of an OpenGL function a production's loader asks for, where the
// emulation's would not do (web/webGL.cpp); null for the rest.
void* ownOpenGLFunction(const char* name);
}  // namespace web
#endif

}  // namespace demosystem::platform

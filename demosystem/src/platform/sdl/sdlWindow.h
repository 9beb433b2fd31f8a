#pragma once
// What the SDL backend's files share about the one window, for this folder only.

#include "demosystem/platform/events.h"

struct SDL_Window;

namespace demosystem::platform {

Window* mainWindowOrNull();
WindowProc windowProcOrNull();

// The class name goes in before the display is opened, the icon once the window exists.
void nameWindowClass();
void showProgramIcon(SDL_Window* window);

#ifdef __EMSCRIPTEN__
namespace web {
// Gives the browser its turn and returns when it asks for the next frame (web/webDesktop.cpp).
void waitForAnimationFrame();
}  // namespace web
#endif

}  // namespace demosystem::platform

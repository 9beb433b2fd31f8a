#pragma once
// How the demo's window leaves the screen when the demo ends, ahead of the teardown behind it: the
// viewer sees the end at once, however long the system then takes to destroy the window.

struct SDL_Window;

namespace demosystem::platform::desktop {

// Takes the window's picture off the screen now; the window itself is destroyed later. Where
// destroying a window is quick (X11, Wayland) this does nothing.
void leaveScreenAtOnce(SDL_Window* window);

}  // namespace demosystem::platform::desktop

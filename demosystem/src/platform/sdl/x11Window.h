#pragma once
// What only the X server can tell about SDL's window, kept apart so that Xlib's macros (None,
// Bool, Status) stay out of the rest of the backend. On any other video driver the answers are
// "not X11" and the caller asks SDL instead.

struct SDL_Window;

namespace demosystem::platform::x11 {

// True on X11 when no EWMH window manager runs, so that nothing would answer a fullscreen request.
bool withoutWindowManager();

// The window's size as the X server has it, 0 × 0 while it is not viewable (unmapped,
// minimised); false when the window is not an X11 window or the server cannot say.
bool viewableSize(SDL_Window* window, int& width, int& height);

}  // namespace demosystem::platform::x11

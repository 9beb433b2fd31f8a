// What the window layer asks the windowing system beside SDL, on Windows: there is no X server
// and no Wayland compositor, and Windows always manages its windows, so SDL alone answers.

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/sdl/leaveScreen.h"
#include "platform/sdl/waylandSeat.h"
#include "platform/sdl/x11Window.h"

namespace demosystem::platform {

bool x11::withoutWindowManager() { return false; }

bool x11::viewableSize(SDL_Window*, int&, int&) { return false; }

bool wayland::seatlessCompositorAhead() { return false; }

// An empty window region: the window draws nothing from now on, at once. Hiding it is no way:
// Wine, when no window manager answers, takes 2 s to hide or destroy a window that covers the
// screen, and shows it all the while.
void desktop::leaveScreenAtOnce(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS)
        SetWindowRgn(info.info.win.window, CreateRectRgn(0, 0, 0, 0), TRUE);  // the system owns the region now
}

}  // namespace demosystem::platform

// What the SDL part asks of the system (desktop.h), on Windows: there is always the one desktop,
// which manages every window and grants fullscreen, and SDL knows each window's size; only a
// window that leaves the screen needs the system's own call. The message boxes are the system's
// own (win32MessageBox.cpp), so none of SDL's needs guarding.

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/sdl/desktop.h"

namespace demosystem::platform {

bool desktop::chooseVideoDriver() { return true; }

bool desktop::displayNamed() { return true; }

int desktop::displayOpenTries() { return 1; }

bool desktop::windowManagerRuns() { return true; }

bool desktop::shownSize(SDL_Window*, int&, int&) { return false; }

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

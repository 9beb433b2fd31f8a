// The X server's view of SDL's window; see x11Window.h.

#include "platform/sdl/x11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/sdl/leaveScreen.h"

namespace demosystem::platform::x11 {
namespace {

bool onX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "x11") == 0;
}

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, or 0.
::Window checkWindowOf(Display* display, ::Window window)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return named;
}

}  // namespace

bool withoutWindowManager()
{
    if (!onX11()) return false;
    // A connection of our own: SDL's is not reachable before a window exists.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;  // let SDL ask for fullscreen as usual
    // The root names a check window that names itself; a window manager that died leaves a
    // stale name, whose question fails with BadWindow, which must not end the program.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const ::Window named = checkWindowOf(display, DefaultRootWindow(display));
    const bool running = named && checkWindowOf(display, named) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return !running;
}

bool viewableSize(SDL_Window* window, int& width, int& height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    const bool viewable = attributes.map_state == IsViewable;
    width = viewable ? attributes.width : 0;
    height = viewable ? attributes.height : 0;
    return true;
}

}  // namespace demosystem::platform::x11

// X11 and Wayland take a window off the screen as soon as it is destroyed.
void demosystem::platform::desktop::leaveScreenAtOnce(SDL_Window*) {}

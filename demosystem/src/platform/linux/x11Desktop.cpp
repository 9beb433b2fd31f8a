// What only the X server can tell about SDL's window, and what it must be asked for a message box
// where no window manager runs (desktop.h), kept apart so that Xlib's macros (None, Bool, Status)
// stay out of the rest of the backend. On any other video driver the answers are "not X11": a
// compositor grants fullscreen itself and hands a new box the keys, and SDL knows the window's
// size.

#include <poll.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <thread>

#include "platform/sdl/desktop.h"

namespace demosystem::platform {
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

// Whether an EWMH window manager runs on `display`: the root names a check window that names
// itself. A window manager that died leaves a stale name, whose question fails with BadWindow,
// which must not end the program.
bool managerOn(Display* display)
{
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const ::Window named = checkWindowOf(display, DefaultRootWindow(display));
    const bool running = named && checkWindowOf(display, named) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

// A box being watched for while SDL shows it: a connection of our own, read by a thread that
// raises the box and gives it the keys once it is mapped. SDL maps the box from a process it
// forks, so the root's new children are all there is to watch.
struct BoxWatch {
    Display* display = nullptr;
    int wake[2] = {-1, -1};  // a byte on this pipe ends the watch
    std::thread watcher;
    XErrorHandler previous = nullptr;
} boxWatch;

// SDL names the box's window in UTF-8, as the caption is written.
bool isBox(Display* display, ::Window window, const std::string& caption)
{
    XTextProperty name{};
    const bool named = XGetWMName(display, window, &name) && name.value && name.format == 8 &&
                       caption == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
    if (name.value) XFree(name.value);
    return named;
}

void watchForBox(Display* display, int wake, std::string caption)
{
    pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake, POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || !isBox(display, event.xmap.window, caption)) continue;
            XRaiseWindow(display, event.xmap.window);
            XSetInputFocus(display, event.xmap.window, RevertToPointerRoot, CurrentTime);
            XFlush(display);
        }
        if (poll(sources, 2, -1) < 0 || (sources[1].revents & POLLIN)) return;
    }
}

}  // namespace

// Whether an EWMH window manager runs, which alone would answer a fullscreen request on X11.
bool desktop::windowManagerRuns()
{
    if (!onX11()) return true;
    // A connection of our own: SDL's is not reachable before a window exists.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;  // let SDL ask for fullscreen as usual
    const bool running = managerOn(display);
    XCloseDisplay(display);
    return running;
}

void desktop::beginBoxOnTop(const char* caption)
{
    // SDL shows its boxes through the X server even before its video starts, when DISPLAY names one.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") != 0) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    if (managerOn(display) || pipe(boxWatch.wake) != 0) {
        XCloseDisplay(display);
        return;
    }
    // The box may go before the watcher gives it the focus (BadMatch), which must not end the
    // program; the handler is Xlib's one for every connection, so other errors go on to the
    // previous one. The program's own thread waits on the box meanwhile and makes no X call.
    boxWatch.previous = XSetErrorHandler([](Display* where, XErrorEvent* error) {
        return where == boxWatch.display ? 0 : boxWatch.previous ? boxWatch.previous(where, error) : 0;
    });
    // Watched before SDL forks the box's process, so that its mapping cannot be missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    boxWatch.display = display;
    boxWatch.watcher = std::thread(watchForBox, display, boxWatch.wake[0], std::string(caption));
}

void desktop::endBoxOnTop(SDL_Window* window)
{
    if (!boxWatch.display) return;
    const char stop = 0;
    const ssize_t written = write(boxWatch.wake[1], &stop, 1);  // an empty pipe takes a byte
    (void)written;
    boxWatch.watcher.join();
    XCloseDisplay(boxWatch.display);
    XSetErrorHandler(boxWatch.previous);
    close(boxWatch.wake[0]);
    close(boxWatch.wake[1]);
    boxWatch = {};
    // The box's focus went back to whatever is under the pointer; the demo's window had it.
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(window);
}

// SDL's idea of the size can be wrong on X11: with no window manager to grant a fullscreen
// request, SDL takes the desktop's size while the window keeps its own. The X server knows.
bool desktop::shownSize(SDL_Window* window, int& width, int& height)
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

}  // namespace demosystem::platform

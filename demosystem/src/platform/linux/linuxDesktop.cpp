// What the environment tells the SDL part on Linux (desktop.h): which displays it names, and
// whether the Wayland compositor ahead can be used at all.

#include <SDL.h>

#include "demosystem/log/log.h"
#include "platform/linux/waylandSeat.h"
#include "platform/sdl/desktop.h"

namespace demosystem::platform {

namespace {

bool named(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value && *value;
}

}  // namespace

bool desktop::chooseVideoDriver()
{
    if (wayland::seatlessCompositorAhead()) {
        if (!named("DISPLAY")) {
            logError("platform",
                     "cannot open the display: the Wayland compositor offers no seat "
                     "(no keyboard or pointer), and no X display is set to use instead");
            return false;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    }
    return true;
}

bool desktop::displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY"); }

// A busy X server now and then refuses a connection: a display that is set gets a few tries.
int desktop::displayOpenTries() { return SDL_getenv("DISPLAY") ? 3 : 1; }

// X11 and Wayland take a window off the screen as soon as it is destroyed.
void desktop::leaveScreenAtOnce(SDL_Window*) {}

}  // namespace demosystem::platform

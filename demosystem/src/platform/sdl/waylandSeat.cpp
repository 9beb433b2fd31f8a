// The compositor's globals, asked for once with libwayland-client; see waylandSeat.h.

#include "platform/sdl/waylandSeat.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace demosystem::platform::wayland {
namespace {

bool sdlWouldChooseWayland()
{
    // SDL 2 tries X11 first when nothing is asked for, and takes a list of drivers in order.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && *requested) return std::strncmp(requested, "wayland", 7) == 0;
    const char* x11Display = std::getenv("DISPLAY");
    return !x11Display || !*x11Display;
}

void noteGlobal(void* seatFound, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(seatFound) = true;
}

void ignoreRemoval(void*, wl_registry*, uint32_t) {}

}  // namespace

bool seatlessCompositorAhead()
{
    if (!sdlWouldChooseWayland()) return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;  // no compositor: SDL says so itself
    bool seatFound = false;
    static const wl_registry_listener listener{noteGlobal, ignoreRemoval};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &seatFound);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && !seatFound;
}

}  // namespace demosystem::platform::wayland

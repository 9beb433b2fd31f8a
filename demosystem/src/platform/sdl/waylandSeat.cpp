// The compositor's globals, asked for once with libwayland-client; see waylandSeat.h.
//
// The library is opened at run time, as SDL opens it: a desktop without Wayland may not have it,
// and a program that carried its own copy would shadow the system's newer one, which the system's
// toolkits need. Only the library's core calls are used (the protocol header's inline helpers
// would name its newer entry points), so any libwayland-client 1.x will do.

#include "platform/sdl/waylandSeat.h"

#include <dlfcn.h>
#include <wayland-client-core.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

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

// The calls used, from the library opened at run time; all null when it is not there.
struct Client {
    decltype(&wl_display_connect) connect = nullptr;
    decltype(&wl_display_disconnect) disconnect = nullptr;
    decltype(&wl_display_roundtrip) roundtrip = nullptr;
    decltype(&wl_proxy_marshal_constructor) marshalConstructor = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    const wl_interface* registryInterface = nullptr;

    bool open()
    {
        void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        const auto find = [library](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            return call != nullptr;
        };
        if (find(connect, "wl_display_connect") && find(disconnect, "wl_display_disconnect") &&
            find(roundtrip, "wl_display_roundtrip") && find(marshalConstructor, "wl_proxy_marshal_constructor") &&
            find(addListener, "wl_proxy_add_listener") && find(destroy, "wl_proxy_destroy") &&
            find(registryInterface, "wl_registry_interface"))
            return true;
        dlclose(library);
        return false;
    }
};

// wl_registry's events, as the protocol numbers them: a global, and a global's removal.
using GlobalEvent = void (*)(void*, wl_proxy*, uint32_t, const char*, uint32_t);
using RemovalEvent = void (*)(void*, wl_proxy*, uint32_t);
struct RegistryListener {
    GlobalEvent global;
    RemovalEvent globalRemove;
};

void noteGlobal(void* seatFound, wl_proxy*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(seatFound) = true;
}

void ignoreRemoval(void*, wl_proxy*, uint32_t) {}

constexpr uint32_t displayGetRegistry = 1;  // wl_display's request get_registry

}  // namespace

bool seatlessCompositorAhead()
{
    if (!sdlWouldChooseWayland()) return false;
    static Client client;
    static const bool opened = client.open();
    if (!opened) return false;  // no Wayland here: SDL says so itself
    wl_display* display = client.connect(nullptr);
    if (!display) return false;  // no compositor: SDL says so itself
    bool seatFound = false;
    static const RegistryListener listener{noteGlobal, ignoreRemoval};
    wl_proxy* registry = client.marshalConstructor(reinterpret_cast<wl_proxy*>(display), displayGetRegistry,
                                                   client.registryInterface, nullptr);
    client.addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&listener)),
                       &seatFound);
    const bool answered = client.roundtrip(display) >= 0;
    client.destroy(registry);
    client.disconnect(display);
    return answered && !seatFound;
}

}  // namespace demosystem::platform::wayland

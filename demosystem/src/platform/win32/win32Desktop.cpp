// What the window layer asks the windowing system beside SDL, on Windows: there is no X server
// and no Wayland compositor, and Windows always manages its windows, so SDL alone answers.

#include "platform/sdl/waylandSeat.h"
#include "platform/sdl/x11Window.h"

namespace demosystem::platform {

bool x11::withoutWindowManager() { return false; }

bool x11::viewableSize(SDL_Window*, int&, int&) { return false; }

bool wayland::seatlessCompositorAhead() { return false; }

}  // namespace demosystem::platform

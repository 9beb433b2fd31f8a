#pragma once
// Whether SDL is about to start on a Wayland compositor that offers no seat. SDL 2.26 crashes in
// its own video start-up there (it takes the first seat for granted), as on weston's headless
// backend; the window layer asks first and goes to X11 instead, or says why it cannot.

namespace demosystem::platform::wayland {

// True when SDL would choose its Wayland driver (SDL_VIDEODRIVER names it first, or no X
// display is set) and the compositor it would reach advertises no wl_seat.
bool seatlessCompositorAhead();

}  // namespace demosystem::platform::wayland

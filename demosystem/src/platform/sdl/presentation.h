#pragma once
// The finished frame, from the production's last draw to the window: taken into the off-screen
// frame buffer when the production drew it into the window instead, then copied into the window
// scaled with its aspect kept between black bars, and the developer overlay drawn over it.

namespace demosystem::platform {

struct GLContext;

// The window's drawable as it is on the screen now: its size, 0 × 0 while it shows nothing
// (minimised, unmapped).
struct ShownWindow {
    int width = 0;
    int height = 0;
};
ShownWindow shownWindow(const GLContext& context);

// Makes the frame buffer hold the finished frame, whatever the production left bound, and binds it
// for drawing and reading.
void finishFrame(const GLContext& context, const ShownWindow& window);

// Copies the finished frame into the window and draws the overlay over it; nothing when the window
// shows nothing. The frame stays bound afterwards.
void presentFrame(const GLContext& context, const ShownWindow& window);

}  // namespace demosystem::platform

#pragma once
// The render scale's policy: which multiple of the drawing area the frames are drawn at. The
// wanted scale (requestRenderScale) is taken as the window is made, where "fit" becomes the
// largest multiple that the output shows pixel for pixel; the context settles what the driver can
// draw and copy.

struct SDL_Window;

namespace demosystem::platform {

struct DrawSurface;

// The window of a drawing area of width × height has been made.
void takeWantedRenderScale(SDL_Window* window, unsigned width, unsigned height, bool fullscreen);

// Sizes the surface's frames at the wanted scale where the current context's driver can draw and
// copy frames that large, and at scale 1 otherwise, with a console line. Needs a current context.
void settleRenderScale(DrawSurface& surface);
// Frames drawn straight into the window have the window's size: scale 1.
void settleWithoutScale(DrawSurface& surface);
// The console line that says the scale, when one was asked for.
void reportRenderScale(const DrawSurface& surface);

}  // namespace demosystem::platform

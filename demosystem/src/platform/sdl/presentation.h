#pragma once
// The finished frame shown in the window: copied from the off-screen frame buffer, scaled with
// its aspect kept between black bars, and the developer overlay drawn over it.

namespace demosystem::platform {

struct GLContext;

// Presents the current context's frame into its window, as the window is on the screen now;
// nothing when the window shows nothing (minimised, unmapped). The frame stays bound afterwards.
void presentFrame(const GLContext& context);

}  // namespace demosystem::platform

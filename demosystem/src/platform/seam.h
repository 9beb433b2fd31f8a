#pragma once
// Fault injection for the tests, which the installed framework does not carry: make a step of
// the window's set-up fail as the windowing system would, and put every hook of the platform
// (the declared ones of clock.h, events.h, window.h and messageBox.h, and the faults here) back
// as the demo has them.

namespace demosystem::platform::seam {

enum class Step { RegisterWindowClass, CreateWindow, GetDrawSurface, CreateContext, MakeCurrent };
// The next call of `step` fails as the windowing system would make it fail.
void failStep(Step step);

// Every hook back to the demo's defaults: the real counter, no held keys, no frame hook, the
// window shown, the boxes on the screen, no pending fault.
void reset();

}  // namespace demosystem::platform::seam

#pragma once
// Hooks into the platform layer for tests and tools: make a step fail, record message boxes
// instead of showing them, drive the counter by hand, hold a key, or see each finished frame.
// The demo itself sets none of them.

#include <cstdint>
#include <functional>

#include "demosystem/platform/events.h"
#include "demosystem/platform/messageBox.h"

namespace demosystem::platform::seam {

enum class Step { RegisterWindowClass, CreateWindow, GetDrawSurface, CreateContext, MakeCurrent };
// The next call of `step` fails as the windowing system would make it fail.
void failStep(Step step);

using MessageBoxRecorder = std::function<void(const char* caption, const char* text, MessageIcon icon)>;
// Boxes go to `recorder` instead of the screen; an empty recorder shows them again.
void recordMessageBoxes(MessageBoxRecorder recorder);

// The counter reads `ticks` (and has `ticksPerSecond`) until `useRealCounter`.
void setCounter(std::int64_t ticks, std::int64_t ticksPerSecond);
void useRealCounter();

// Holds a key down (or releases it) whatever the keyboard says, until `releaseKeys`.
void holdKey(Key key, bool down);
void releaseKeys();

// Called at every swap with the finished frame's buffer bound for reading, before it is shown.
using FrameHook = std::function<void(unsigned width, unsigned height)>;
void onFrameFinished(FrameHook hook);

// Keeps the window hidden (off-screen drawing only), for tools that never show it.
void keepWindowHidden(bool hidden);

// Resets every hook above.
void reset();

}  // namespace demosystem::platform::seam

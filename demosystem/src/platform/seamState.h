#pragma once
// What the test hooks of seam.h have set, read by the platform layer's backends only.

#include <cstdint>

#include "platform/seam.h"

namespace demosystem::platform::seam {

struct SeamState {
    unsigned failingSteps = 0;  // one bit per Step
    MessageBoxRecorder messageBoxRecorder;
    bool counterDriven = false;
    std::int64_t counterTicks = 0;
    std::int64_t counterTicksPerSecond = 0;
    bool keyHeld[keyCount] = {};
    bool keyOverridden[keyCount] = {};
    FrameHook frameHook;
    bool windowHidden = false;
};

SeamState& state();

// True once when `step` was set to fail, and clears it.
bool takeFailure(Step step);

}  // namespace demosystem::platform::seam

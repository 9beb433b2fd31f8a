#pragma once
// What the platform's hooks have set (the declared ones and the tests' faults), read by the
// backend files only: each backend honours every one of them (docs/platform-contract.md).

#include <cstdint>

#include "demosystem/platform/events.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/platform/window.h"
#include "platform/seam.h"

namespace demosystem::platform {

struct HookState {
    unsigned failingSteps = 0;  // one bit per seam::Step
    MessageBoxHandler messageBoxHandler;
    bool counterDriven = false;
    std::int64_t counterTicks = 0;
    std::int64_t counterTicksPerSecond = 0;
    bool keyHeld[keyCount] = {};
    bool keyOverridden[keyCount] = {};
    FrameHook frameHook;
    bool windowHidden = false;
};

HookState& hooks();

// True once when `step` was set to fail, and clears it.
bool takeFailure(seam::Step step);

}  // namespace demosystem::platform

// The platform's hooks: one record that every backend consults (hookState.h), set through the
// calls that clock.h, events.h, window.h, messageBox.h and the tests' seam.h declare.

#include "platform/hookState.h"

namespace demosystem::platform {

HookState& hooks()
{
    // Built on the first call, so a hook can be set even while other files' statics are still
    // being initialised.
    static HookState state;
    return state;
}

static unsigned bitOf(seam::Step step) { return 1u << static_cast<unsigned>(step); }

bool takeFailure(seam::Step step)
{
    // Read before the bit is cleared; other steps keep theirs. With failingSteps 5 and a step of
    // value 2, the mask is 4: the result is true and 1 remains.
    const bool failing = (hooks().failingSteps & bitOf(step)) != 0;
    hooks().failingSteps &= ~bitOf(step);
    return failing;
}

void driveCounter(std::int64_t ticks, std::int64_t ticksPerSecond)
{
    hooks().counterDriven = true;
    hooks().counterTicks = ticks;
    hooks().counterTicksPerSecond = ticksPerSecond;
}

void useRealCounter() { hooks().counterDriven = false; }

void holdKey(Key key, bool down)
{
    const auto index = static_cast<unsigned>(key);
    // Marked even when `down` is false, which keeps a key forced up distinct from one left alone.
    hooks().keyOverridden[index] = true;
    hooks().keyHeld[index] = down;
}

void releaseKeys()
{
    for (unsigned i = 0; i < keyCount; ++i)
        hooks().keyOverridden[i] = hooks().keyHeld[i] = false;
}

void onFrameFinished(FrameHook hook) { hooks().frameHook = std::move(hook); }

void keepWindowHidden(bool hidden) { hooks().windowHidden = hidden; }

void onMessageBox(MessageBoxHandler handler) { hooks().messageBoxHandler = std::move(handler); }

// Bits do not count: setting one step twice before it is taken still yields a single failure.
void seam::failStep(Step step) { hooks().failingSteps |= bitOf(step); }

// Assigning a fresh record also drops the handlers, key overrides and driven counter, not just
// pending failures.
void seam::reset() { hooks() = HookState{}; }

}  // namespace demosystem::platform

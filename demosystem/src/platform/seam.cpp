// The test hooks of the platform layer: one record that the backend files consult.

#include "platform/seamState.h"

namespace demosystem::platform::seam {

// Setters here write one static record, built on first use, and the backends read it through this
// accessor. Settings persist until changed or reset, except a requested failure, which takeFailure
// uses up.
SeamState& state()
{
    static SeamState seams;
    return seams;
}

// CreateContext has value 3, so its bit is 1u << 3 = 8.
static unsigned bitOf(Step step) { return 1u << static_cast<unsigned>(step); }

bool takeFailure(Step step)
{
    // Read before the bit is cleared; failStep called twice beforehand still yields one failure.
    const bool failing = (state().failingSteps & bitOf(step)) != 0;
    state().failingSteps &= ~bitOf(step);
    return failing;
}

void failStep(Step step) { state().failingSteps |= bitOf(step); }

void recordMessageBoxes(MessageBoxRecorder recorder) { state().messageBoxRecorder = std::move(recorder); }

void setCounter(std::int64_t ticks, std::int64_t ticksPerSecond)
{
    state().counterDriven = true;
    state().counterTicks = ticks;
    state().counterTicksPerSecond = ticksPerSecond;
}

void useRealCounter() { state().counterDriven = false; }

void holdKey(Key key, bool down)
{
    const auto index = static_cast<unsigned>(key);
    // Set even when down is false, so a key forced up differs from one left alone.
    state().keyOverridden[index] = true;
    state().keyHeld[index] = down;
}

void releaseKeys()
{
    for (unsigned i = 0; i < keyCount; ++i)
        state().keyOverridden[i] = state().keyHeld[i] = false;
}

void onFrameFinished(FrameHook hook) { state().frameHook = std::move(hook); }

void keepWindowHidden(bool hidden) { state().windowHidden = hidden; }

// Also drops pending failures and destroys the stored callbacks.
void reset() { state() = SeamState{}; }

}  // namespace demosystem::platform::seam

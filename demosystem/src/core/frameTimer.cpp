// The frame clock on the platform's high-resolution counter.

#include "demosystem/core/frameTimer.h"

#include "demosystem/platform/clock.h"

namespace demosystem {

bool FrameTimer::readFrequency()
{
    const bool ok = platform::readCounterFrequency(ticksPerSecondRaw);
    ticksPerSecond = static_cast<double>(ticksPerSecondRaw);
    return ok;
}

double FrameTimer::measureFrame()
{
    previousTicks = currentTicks;
    platform::readCounter(currentTicks);
    if (ticksPerSecond == 0) return 0.0;
    const std::int64_t ticks = currentTicks - previousTicks;
    if (ticks == 0) return 0.0;

    const double seconds = static_cast<double>(ticks) / ticksPerSecond;
    frameSeconds = seconds > maxFrameSeconds ? stalledFrameSeconds : seconds;
    // The rate reflects the real gap, even when the frame time was replaced.
    return 1.0 / seconds;
}

}  // namespace demosystem

// The counter on SDL's performance counter, or the one a test drives by hand.

#include <SDL.h>

#include "demosystem/platform/clock.h"
#include "platform/seamState.h"

namespace demosystem::platform {

bool readCounter(std::int64_t& ticks)
{
    const auto& seams = seam::state();
    ticks = seams.counterDriven ? seams.counterTicks : static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return true;
}

bool readCounterFrequency(std::int64_t& ticksPerSecond)
{
    const auto& seams = seam::state();
    ticksPerSecond =
        seams.counterDriven ? seams.counterTicksPerSecond : static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return ticksPerSecond != 0;
}

}  // namespace demosystem::platform

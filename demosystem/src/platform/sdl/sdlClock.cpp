// The counter on SDL's performance counter, or the driven one while a program drives it.

#include <SDL.h>

#include "demosystem/platform/clock.h"
#include "platform/hookState.h"

namespace demosystem::platform {

bool readCounter(std::int64_t& ticks)
{
    const HookState& driven = hooks();
    ticks = driven.counterDriven ? driven.counterTicks : static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return true;
}

bool readCounterFrequency(std::int64_t& ticksPerSecond)
{
    const HookState& driven = hooks();
    ticksPerSecond =
        driven.counterDriven ? driven.counterTicksPerSecond : static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return ticksPerSecond != 0;
}

}  // namespace demosystem::platform

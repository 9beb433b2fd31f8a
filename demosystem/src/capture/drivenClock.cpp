// The driven clock; see drivenClock.h.

#include "demosystem/capture/drivenClock.h"

#include "demosystem/platform/clock.h"

namespace demosystem {

void DrivenClock::moveTo(long frame) const { platform::driveCounter(ticksOf(frame), ticksPerSecond()); }

}  // namespace demosystem

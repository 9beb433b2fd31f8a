// The driven clock; see drivenClock.h.

#include "demosystem/capture/drivenClock.h"

#include "platform/seam.h"

namespace demosystem {

void DrivenClock::moveTo(long frame) const { platform::seam::setCounter(ticksOf(frame), ticksPerSecond()); }

}  // namespace demosystem

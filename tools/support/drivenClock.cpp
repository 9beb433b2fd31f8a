// The driven clock; see drivenClock.h.

#include "tools/support/drivenClock.h"

#include "platform/seam.h"

void DrivenClock::moveTo(long frame) const { platform::seam::setCounter(ticksOf(frame), ticksPerSecond()); }

// The driven clock; see drivenClock.h.

#include "tools/support/drivenClock.h"

#include <cmath>
#include <cstdint>

#include "platform/seam.h"
#include "production/sequencer.h"

namespace {

// A whole number of ticks a frame, so that every frame's time is exactly 1 / framesPerSecond.
constexpr std::int64_t ticksPerFrame = 1000000;

}  // namespace

void DrivenClock::moveTo(long frame) const
{
    platform::seam::setCounter(frame * ticksPerFrame, std::int64_t(framesPerSecond) * ticksPerFrame);
}

long DrivenClock::lastFrame() const { return long(std::floor(double(productionSeconds) * framesPerSecond)) + 1; }

// The driven clock; see drivenClock.h.

#include "tools/support/drivenClock.h"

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

// The production adds its frame times up in single precision and ends in the first frame whose
// sum passes its length, which at some rates (10 frames a second) is a frame before the exact
// product says: count the frames the same way.
long DrivenClock::lastFrame() const
{
    const auto frameSeconds = static_cast<float>(1.0 / framesPerSecond);
    float elapsed = 0;
    long frame = 0;
    while (elapsed <= productionSeconds) {
        elapsed += frameSeconds;
        ++frame;
    }
    return frame;
}

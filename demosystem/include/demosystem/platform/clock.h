#pragma once
// The high-resolution counter that every clock of the demo reads.
//
// A program may drive the counter instead (demo-capture advances it exactly one frame per
// frame, so that every frame shows the production at an exact moment): every backend's counter
// reads the driven value while one is set, and only then.

#include <cstdint>

namespace demosystem::platform {

bool readCounter(std::int64_t& ticks);
bool readCounterFrequency(std::int64_t& ticksPerSecond);  // false and 0 when there is none

// From now on the counter reads `ticks` and has `ticksPerSecond`, until `useRealCounter`.
void driveCounter(std::int64_t ticks, std::int64_t ticksPerSecond);
void useRealCounter();

}  // namespace demosystem::platform

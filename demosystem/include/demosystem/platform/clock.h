#pragma once
// The high-resolution counter that every clock of the demo reads.

#include <cstdint>

namespace demosystem::platform {

bool readCounter(std::int64_t& ticks);
bool readCounterFrequency(std::int64_t& ticksPerSecond);  // false and 0 when there is none

}  // namespace demosystem::platform

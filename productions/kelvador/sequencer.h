#pragma once
// The production's clock: it starts at the end of the start-up, and the production ends with the
// first frame past `productionSeconds`.

#include <cstdint>

#include "demosystem/core/production.h"

constexpr float productionSeconds = 30.0f;

// Reads the counter and its frequency into the production's state; the last step of the start-up.
void startClock();
// Puts the production's clock at the counter reading `now` on a counter of that frequency.
void setClock(std::int64_t now, double ticksPerSecond);

// One frame with the counter reading `now`; `productionFrame` is this with the counter read. An
// advanced frame (FrameWork::AdvanceOnly) moves the clock, the scene steps, the layer marks, the
// bolt strip's step and the end of a title, and draws nothing.
void runFrame(std::int64_t now, demosystem::FrameWork work);

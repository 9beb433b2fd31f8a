#pragma once
// The production's clock: it starts at the end of the start-up, and the production ends with the
// first frame past `productionSeconds`.

#include <cstdint>

constexpr float productionSeconds = 30.0f;

// Reads the counter and its frequency into the production's state; the last step of the start-up.
void startClock();

// How much of a frame runs: all of it, or only what moves the production's state (its clock, the
// scene steps, the layer marks, the bolt strip's step, the end of a title), drawing nothing. An
// advanced frame leaves the state exactly as the drawn one would; it is how a seek gets there.
enum class FrameWork { Draw, AdvanceOnly };

// One frame with the counter reading `now`; `productionFrame` is this with the counter read.
void runFrame(std::int64_t now, FrameWork work);

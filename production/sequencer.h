#pragma once
// The production's clock: it starts at the end of the start-up, and the production ends with the
// first frame past `productionSeconds`.

constexpr float productionSeconds = 30.0f;

// Reads the counter and its frequency into the production's state; the last step of the start-up.
void startClock();

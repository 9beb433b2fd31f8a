#pragma once
// The demo system's frame clock: one counter reading per frame, turned into the frame time
// and the frame rate that the window title shows.

#include <cstdint>

namespace demosystem {

class FrameTimer {
public:
    // Reads the counter frequency once; takes no counter reading.
    bool readFrequency();
    // Reads the counter and returns the frame rate; updates `frameSeconds` as a side result.
    double measureFrame();

    double ticksPerSecond = 0;  // 0 when the platform has no counter
    double framesPerSecond = 0;
    double frameSeconds = 0;
    std::int64_t currentTicks = 0;
    std::int64_t previousTicks = 0;
    std::int64_t ticksPerSecondRaw = 0;

    // A gap longer than this between two frames (a stall, a breakpoint) counts as almost nothing.
    static constexpr double maxFrameSeconds = 1.0;
    static constexpr double stalledFrameSeconds = 1e-7;
};

}  // namespace demosystem

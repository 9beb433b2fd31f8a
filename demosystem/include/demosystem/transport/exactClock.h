#pragma once
// The exact clock: frame n of a production at exactly n frames' worth of counter ticks, so that
// every frame moves the production on by 1 / framesPerSecond seconds however long it takes to draw.
// demo-capture, the benchmark probe and the developer mode's transport all run on it, which is
// why a frame the transport shows is the very frame that demo-capture writes.

#include <cstdint>

namespace demosystem {

struct ExactClock {
    // A whole number of ticks a frame, so that every frame's time is exactly 1 / framesPerSecond.
    static constexpr std::int64_t ticksPerFrame = 1000000;

    unsigned framesPerSecond = 60;
    float productionSeconds = 0;  // the production's length (Production::seconds)

    // Frame 0 is where the start-up starts the production's clock, so the first frame after it
    // is frame 1.
    std::int64_t ticksOf(long frame) const { return frame * ticksPerFrame; }
    std::int64_t ticksPerSecond() const { return std::int64_t(framesPerSecond) * ticksPerFrame; }
    double secondsOf(long frame) const { return double(frame) / framesPerSecond; }

    // The production's last frame: the first one past its end, which is still drawn.
    //
    // A production that adds its frame times up in single precision ends in the first frame
    // whose sum passes its length, which at some rates (10 frames a second) is a frame before the
    // exact product says: count the frames the same way.
    long lastFrame() const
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
};

}  // namespace demosystem

#pragma once
// The production on an exact clock, for demo-capture and the benchmark probe: frame n is drawn
// with the counter at exactly n frames' worth of ticks, so every frame moves the production on by
// 1 / framesPerSecond seconds however long it takes to draw.

struct DrivenClock {
    unsigned framesPerSecond = 60;

    // Sets the counter for `frame` before it is drawn. Frame 0 is where the start-up starts the
    // production's clock, so the first frame after it is frame 1.
    void moveTo(long frame) const;

    double secondsOf(long frame) const { return double(frame) / framesPerSecond; }

    // The production's last frame: the first one past its end, which is still drawn.
    long lastFrame() const;
};

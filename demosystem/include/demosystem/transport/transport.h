#pragma once
// The developer mode's transport: a production on the exact clock at 60 frames a second, played
// against the real time, paused, stepped and seeked. Every frame it shows is the frame demo-capture
// writes for that moment, because the production's state is integrated frame by frame on the same
// clock: a seek restores the nearest earlier snapshot of the state and advances from there without
// drawing (FrameWork::AdvanceOnly), then draws the one frame it lands on.
//
// Snapshots are copies of the production's state record, kept at every whole second the transport
// has passed: a seek back advances at most a second's frames, and a seek past the furthest point
// passed advances from there, keeping the snapshots it passes on the way.

#include <optional>
#include <vector>

#include "demosystem/core/production.h"
#include "demosystem/transport/exactClock.h"

namespace demosystem {

class Transport {
public:
    static constexpr unsigned framesPerSecond = 60;

    // Puts the production, just started, onto the exact clock at frame 0 and keeps that state as
    // the first snapshot.
    void begin(const Production& production);

    // The frame on show; 0 before the first one is drawn.
    long frame() const { return current; }
    double seconds() const { return clock.secondsOf(current); }
    // The last frame inside the production: the next would end it.
    long lastFrame() const { return last; }
    long frameAt(double seconds) const;

    // Shows `frame` (1 to lastFrame): advances to the frame before it without drawing, from where
    // the production is or from the nearest snapshot on the way, and draws it.
    void show(long frame);

private:
    void restoreNearestSnapshot(long frame);
    void advanceTo(long frame, FrameWork lastFrameWork);
    void keepSnapshot(long second);

    const Production* production = nullptr;
    ExactClock clock{framesPerSecond};
    long current = 0;
    long last = 0;
    // The state record at each whole second, by the second.
    std::vector<std::optional<std::vector<unsigned char>>> snapshots;
};

}  // namespace demosystem

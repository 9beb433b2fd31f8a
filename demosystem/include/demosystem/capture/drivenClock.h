#pragma once
// The exact clock driving the platform's counter, for demo-capture and the benchmark probe: the
// production runs unchanged and reads the counter that this sets for each frame.

#include "demosystem/transport/exactClock.h"

namespace demosystem {

struct DrivenClock : ExactClock {
    // Sets the counter for `frame` before it is drawn.
    void moveTo(long frame) const;
};

}  // namespace demosystem

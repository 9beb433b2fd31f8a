// The transport; see transport.h.

#include "demosystem/transport/transport.h"

#include "core/productionRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace demosystem {

void Transport::begin(const Production& started)
{
    production = &started;
    clock = ExactClock{framesPerSecond, started.seconds};
    last = clock.lastFrame() - 1;
    setProductionClock(started, clock.ticksOf(0), double(clock.ticksPerSecond()));
    current = 0;
    snapshots.assign(std::size_t(last / framesPerSecond) + 2, {});
    keepSnapshot(0);
}

long Transport::frameAt(double seconds) const { return std::clamp(std::lround(seconds * framesPerSecond), 1L, last); }

void Transport::show(long frame)
{
    frame = std::clamp(frame, 1L, last);
    restoreNearestSnapshot(frame - 1);
    advanceTo(frame, FrameWork::Draw);
}

void Transport::keepSnapshot(long second)
{
    const auto* state = static_cast<const unsigned char*>(production->state);
    auto& snapshot = snapshots[std::size_t(second)];
    if (!snapshot) snapshot.emplace();
    snapshot->assign(state, state + production->stateSize);
}

// Going on from where the production is beats a snapshot that lies further back.
void Transport::restoreNearestSnapshot(long frame)
{
    for (long second = frame / framesPerSecond; second >= 0; --second) {
        const long snapshotFrame = second * framesPerSecond;
        if (current <= frame && current >= snapshotFrame) return;
        const auto& snapshot = snapshots[std::size_t(second)];
        if (!snapshot) continue;
        std::memcpy(production->state, snapshot->data(), snapshot->size());
        current = snapshotFrame;
        return;
    }
}

void Transport::advanceTo(long frame, FrameWork lastFrameWork)
{
    while (current < frame) {
        ++current;
        runProductionFrame(*production, clock.ticksOf(current),
                           current == frame ? lastFrameWork : FrameWork::AdvanceOnly);
        if (current % framesPerSecond == 0) keepSnapshot(current / framesPerSecond);
    }
}

}  // namespace demosystem

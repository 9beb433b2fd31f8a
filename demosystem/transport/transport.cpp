// The transport; see transport.h.

#include "demosystem/transport/transport.h"

#include <algorithm>
#include <cmath>

void Transport::begin()
{
    production.lastCount = clock.ticksOf(0);
    production.counterFrequency = double(clock.ticksPerSecond());
    current = 0;
    snapshots = {};
    snapshots[0] = production;
}

long Transport::frameAt(double seconds) const { return std::clamp(std::lround(seconds * framesPerSecond), 1L, last); }

void Transport::show(long frame)
{
    frame = std::clamp(frame, 1L, last);
    restoreNearestSnapshot(frame - 1);
    advanceTo(frame, FrameWork::Draw);
}

// Going on from where the production is beats a snapshot that lies further back.
void Transport::restoreNearestSnapshot(long frame)
{
    for (long second = frame / framesPerSecond; second >= 0; --second) {
        const long snapshotFrame = second * framesPerSecond;
        if (current <= frame && current >= snapshotFrame) return;
        if (!snapshots[std::size_t(second)]) continue;
        production = *snapshots[std::size_t(second)];
        current = snapshotFrame;
        return;
    }
}

void Transport::advanceTo(long frame, FrameWork lastFrameWork)
{
    while (current < frame) {
        ++current;
        runFrame(clock.ticksOf(current), current == frame ? lastFrameWork : FrameWork::AdvanceOnly);
        if (current % framesPerSecond == 0) snapshots[std::size_t(current / framesPerSecond)] = production;
    }
}

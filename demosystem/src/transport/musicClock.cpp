// The music as the clock; see musicClock.h.

#include "demosystem/transport/musicClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/production.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/sound.h"
#include "core/productionRecord.h"

namespace demosystem {

namespace {

// The part of the difference taken each frame: about a second to close it at 60 frames a
// second, in steps far below what an eye sees.
constexpr double nudgeShare = 0.05;

struct MusicClock {
    const Production* production = nullptr;
    DemoCallback startUp = nullptr;  // the demo system's own, which this one wraps
    DemoCallback frame = nullptr;
    platform::SoundStream* stream = nullptr;  // null: the counter alone
    double ticksPerSecond = 1;
    std::int64_t zeroTicks = 0;    // the counter reading (with `offsetTicks`) at the production's 0
    double offsetTicks = 0;        // added to the counter for the production
    double lastMusicSeconds = -1;  // the stream's position at the last frame
    std::int64_t lastTicks = 0;
};

MusicClock music;

std::int64_t counterNow()
{
    std::int64_t ticks = 0;
    platform::readCounter(ticks);
    return ticks;
}

void musicStartUp(char* title)
{
    music.startUp(title);
    platform::SoundStream* stream = music.production->soundStream ? *music.production->soundStream : nullptr;
    const double position = stream ? platform::soundStreamPosition(stream) : -1;
    std::int64_t frequency = 0;
    if (position < 0 || !platform::readCounterFrequency(frequency) || frequency <= 0) return;
    music.stream = stream;
    music.ticksPerSecond = double(frequency);
    const std::int64_t now = counterNow();
    music.zeroTicks = now - std::llround(position * music.ticksPerSecond);
    music.lastMusicSeconds = position;
    music.lastTicks = now;
    setProductionClock(*music.production, music.zeroTicks, music.ticksPerSecond);
}

void musicFrame(char* title)
{
    if (!music.stream) return music.frame(title);
    const std::int64_t now = counterNow();
    const double position = platform::soundStreamPosition(music.stream);
    if (position >= music.lastMusicSeconds && music.lastMusicSeconds >= 0) {
        const double pictureSeconds =
            (double(now) + music.offsetTicks - double(music.zeroTicks)) / music.ticksPerSecond;
        const double behind = position - pictureSeconds;
        if (std::fabs(behind) > realignSeconds) {
            music.offsetTicks += behind * music.ticksPerSecond;
        } else {
            // Never so far back that the production's time would stand still or run backwards.
            const double frameTicks = double(now - music.lastTicks);
            music.offsetTicks += std::max(behind * nudgeShare * music.ticksPerSecond, -0.5 * frameTicks);
        }
        music.lastMusicSeconds = position;
    } else {
        music.lastMusicSeconds = -1;  // ended, or moved back by someone else: the counter alone from here
    }
    music.lastTicks = now;
    runProductionFrame(*music.production, now + std::llround(music.offsetTicks), FrameWork::Draw);
}

}  // namespace

void enableMusicClock(DemoSystem& system, const Production& production)
{
    music.production = &production;
    music.startUp = system.startUpCallback;
    music.frame = system.frameCallback;
    system.startUpCallback = musicStartUp;
    system.frameCallback = musicFrame;
}

}  // namespace demosystem

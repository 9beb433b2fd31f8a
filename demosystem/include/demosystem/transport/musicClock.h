#pragma once
// The music as a production's clock, for the plain demo of a production that asks for it
// (Production::clockFollowsMusic). A start-up that starts the soundtrack and then loads for a
// while leaves the music ahead of the picture by the loading time; here the production's clock is
// set once the start-up ends to where the music is, and every frame after it the counter reading
// the production gets is nudged towards the music's position by a small part of the difference,
// so that the two stay together without a visible jump (the stream's position moves in steps of
// the mixer's buffer, which the nudging smooths). A difference past `realignSeconds` (the music
// stalled or skipped) is taken at once. Once the music stops moving on (it ended), the counter
// alone goes on. Without a stream playing after the start-up nothing changes.

namespace demosystem {

class DemoSystem;
struct Production;

constexpr double realignSeconds = 0.1;

// Wraps the demo system's two callbacks, which run `production`; call before `run`.
void enableMusicClock(DemoSystem& system, const Production& production);

}  // namespace demosystem

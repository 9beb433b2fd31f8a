// LANTERN: its start-up, its frame and its hand-over. Everything it draws is in its shaders
// (data/shaders/): the scene is ray-marched into a target of the frame's size, the glow is
// blurred from it at half that size, and the finish lays the glow over the scene with the lens's
// colour fringes, a vignette and the fades, into the frame.

#include "lantern.h"

#include <demosystem/gl/gl.h>
#include <demosystem/gl/program.h>
#include <demosystem/gl/renderTarget.h>
#include <demosystem/platform/sound.h>

#include <cstdint>
#include <type_traits>

using namespace demosystem;

namespace {

constexpr float lengthSeconds = 15.0f;
const char soundtrackPath[] = "data/soundtrack.mp3";

struct State {
    ProductionClock clock;  // the framework starts and advances it: seconds since the start-up
} state;
static_assert(std::is_trivially_copyable_v<State>, "the transport snapshots the state by copying its bytes");

gl::Program scene, glow, finish;
gl::RenderTarget sceneTarget;
gl::RenderTarget glowTarget({0.5f});
platform::SoundStream* soundStream = nullptr;
bool soundWanted = true;

void startUp(char*)
{
    // Sound is optional: without an output the production plays in silence.
    if (soundWanted && platform::initSound(44100, 8, platform::soundKeepPlayingUnfocused)) {
        soundStream = platform::openSoundStream(
            soundtrackPath, platform::soundLoopOff | platform::sound16Bits | platform::soundStereo, 0);
        if (soundStream) platform::playSoundStream(platform::soundAnyChannel, soundStream);
    }
    // A program that does not compile leaves its pass black; the console has said where.
    scene.load(nullptr, "data/shaders/scene.frag");
    glow.load(nullptr, "data/shaders/glow.frag");
    finish.load(nullptr, "data/shaders/finish.frag");
}

// The framework has advanced the clock to this frame; past the length it ends the production.
// Nothing but the clock moves, so an advanced frame has nothing more to do.
void runFrame(std::int64_t, FrameWork work)
{
    if (work == FrameWork::AdvanceOnly) return;
    using gl::Pass;
    gl::drawChain({Pass{&scene, {}, &sceneTarget}, Pass{&glow, {{"scene", sceneTarget}}, &glowTarget},
                   Pass{&finish, {{"scene", sceneTarget}, {"glow", glowTarget}}, nullptr}},
                  state.clock.seconds);
}

}  // namespace

const Production lantern = [] {
    Production handed;
    handed.programName = "lantern";
    handed.name = "LANTERN";
    handed.description = "a lantern drifts through a hall of pillars for fifteen seconds, drawn with shaders.";
    handed.version = "1.0";
    handed.startUp = startUp;
    handed.runFrame = runFrame;
    handed.seconds = lengthSeconds;
    handed.state = &state;
    handed.stateSize = sizeof state;
    handed.clock = &state.clock;
    handed.soundtrackPath = soundtrackPath;
    handed.soundStream = &soundStream;
    handed.soundWanted = &soundWanted;
    handed.windowClass = "lantern";
    handed.openGL = gl::coreProfile(3, 3, true);
    return handed;
}();

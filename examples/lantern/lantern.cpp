// LANTERN: its start-up, its frame and its hand-over. Everything it draws is in its shaders
// (data/shaders/): the scene is ray-marched into a target of the frame's size, the glow is
// blurred from it at half that size, and the finish lays the glow over the scene with the lens's
// colour fringes, a vignette and the fades, into the frame.

#include "lantern.h"

#include <demosystem/gl/gl.h>
#include <demosystem/gl/program.h>
#include <demosystem/gl/renderTarget.h>
#include <demosystem/platform/clock.h>
#include <demosystem/platform/events.h>
#include <demosystem/platform/sound.h>

#include <cstdint>
#include <type_traits>

using namespace demosystem;

namespace {

constexpr float lengthSeconds = 15.0f;
const char soundtrackPath[] = "data/soundtrack.mp3";

struct State {
    std::int64_t lastCount = 0;  // the counter reading of the last frame
    double ticksPerSecond = 1;
    float seconds = 0;  // since the start-up
} state;
static_assert(std::is_trivially_copyable_v<State>, "the transport snapshots the state by copying its bytes");

gl::Program scene, glow, finish;
gl::RenderTarget sceneTarget;
gl::RenderTarget glowTarget({0.5f});
platform::SoundStream* soundStream = nullptr;
bool soundWanted = true;

void setClock(std::int64_t now, double ticksPerSecond)
{
    state.lastCount = now;
    state.ticksPerSecond = ticksPerSecond;
    state.seconds = 0;
}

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
    std::int64_t now = 0, ticksPerSecond = 0;
    platform::readCounter(now);
    platform::readCounterFrequency(ticksPerSecond);
    setClock(now, double(ticksPerSecond));
}

void runFrame(std::int64_t now, FrameWork work)
{
    state.seconds += float(double(now - state.lastCount) / state.ticksPerSecond);
    state.lastCount = now;
    if (state.seconds > lengthSeconds) platform::postQuitMessage(0);
    if (work == FrameWork::AdvanceOnly) return;

    using gl::Pass;
    gl::drawChain({Pass{&scene, {}, &sceneTarget},
                               Pass{&glow, {{"scene", sceneTarget}}, &glowTarget},
                               Pass{&finish, {{"scene", sceneTarget}, {"glow", glowTarget}}, nullptr}},
                              state.seconds);
}

void frame(char*)
{
    std::int64_t now = 0;
    platform::readCounter(now);
    runFrame(now, FrameWork::Draw);
}

}  // namespace

const Production lantern = [] {
    Production handed;
    handed.programName = "lantern";
    handed.name = "LANTERN";
    handed.description = "a lantern drifts through a hall of pillars for fifteen seconds, drawn with shaders.";
    handed.version = "1.0";
    handed.startUp = startUp;
    handed.frame = frame;
    handed.runFrame = runFrame;
    handed.setClock = setClock;
    handed.seconds = lengthSeconds;
    handed.state = &state;
    handed.stateSize = sizeof state;
    handed.soundtrackPath = soundtrackPath;
    handed.soundStream = &soundStream;
    handed.soundWanted = &soundWanted;
    handed.windowClass = "lantern";
    handed.openGL = gl::coreProfile(3, 3, true);
    return handed;
}();

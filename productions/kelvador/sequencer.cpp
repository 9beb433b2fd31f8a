// The frame: the production clock, then the scenes that the mask selects in the order of the scene
// table, each copied into a layer, then the composite. The timeline is nothing but `sceneMask`.

#include "productions/kelvador/sequencer.h"

#include <GL/gl.h>

#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "productions/kelvador/compositor.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"

using namespace demosystem;

ProductionState production;

namespace {

constexpr float spinDegreesPerSecond = 64.0f;

struct Scene {
    std::uint32_t bit;
    void (*step)();          // moves the scene's values by the frame's time, if it has any
    void (*body)();          // draws
    void (*afterCapture)();  // what a scene does once its picture is in its layer, if anything
};
// The order in which the scenes run, which is not the order of their bits.
// clang-format off
constexpr Scene sceneTable[] = {
    {meshWobbleBit,   stepMeshWobble,   MeshWobble,   nullptr},
    {quadGridBit,     nullptr,          QuadGrid,     nullptr},
    {spinningLogoBit, stepSpinningLogo, SpinningLogo, nullptr},
    {titleZoomBit,    stepTitleZoom,    TitleZoom,    endTitle},
    {flybyPanBit,     stepFlybyPan,     FlybyPan,     nullptr},
    {boltStripBit,    nullptr,          BoltStrip,    stepBoltStrip},  // steps by frames, not by time
};
// clang-format on

}  // namespace

void startClock()
{
    std::int64_t now = 0, ticksPerSecond = 0;
    platform::readCounter(now);
    platform::readCounterFrequency(ticksPerSecond);
    setClock(now, static_cast<double>(ticksPerSecond));
}

void setClock(std::int64_t now, double ticksPerSecond)
{
    production.lastCount = now;
    production.counterFrequency = ticksPerSecond;
}

void productionFrame(char*)
{
    std::int64_t now = 0;
    platform::readCounter(now);
    runFrame(now, FrameWork::Draw);
}

void runFrame(std::int64_t now, FrameWork work)
{
    const bool draw = work == FrameWork::Draw;
    production.frameDelta =
        static_cast<float>(static_cast<double>(now - production.lastCount) / production.counterFrequency);
    production.lastCount = now;

    production.elapsedTime += production.frameDelta;
    // Posted again every frame until the main loop takes it; this frame is still drawn.
    if (production.elapsedTime > productionSeconds) platform::postQuitMessage(0);

    if (draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
    }
    production.spinAngle += production.frameDelta * spinDegreesPerSecond;
    clearLayers();

    // The mask is read before every scene: a scene that changes it changes the rest of this frame.
    for (const Scene& scene : sceneTable) {
        if (!(production.sceneMask & scene.bit)) continue;
        if (scene.step) scene.step();
        if (draw) {
            scene.body();
            captureLayer();
        } else {
            markLayer();
        }
        if (scene.afterCapture) scene.afterCapture();
    }

    if (draw) drawComposite();
}

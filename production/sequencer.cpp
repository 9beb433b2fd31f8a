// The frame: the production clock, the scenes the mask selects, each copied into a layer, and the
// composite of the layers into a letterboxed band. The timeline is nothing but `sceneMask`.

#include "production/production.h"

#include <GL/gl.h>

#include <cstdio>

#include "platform/clock.h"
#include "platform/events.h"
#include "production/productionState.h"
#include "production/quad.h"
#include "production/scenes.h"
#include "production/textures.h"

std::int64_t lastCount = 0;
double counterFrequency = 0;
float frameDelta = 0;
float elapsedTime = 0;
float spinAngle = 0;
std::uint32_t sceneMask = 0;
std::uint8_t layerUsed[layerCountMax] = {};
int layerCount = 0;

namespace {

constexpr float spinDegreesPerSecond = 64.0f;

// Layers are copied from the lower-left corner of the back buffer.
constexpr GLsizei layerSize = 512;

// The band: full width between y 80 and y 400, sampling the lower 0.88 of the layer.
constexpr float bandTop = 80;
constexpr float bandBottom = 400;
constexpr float bandTopT = 0.88f;

struct Scene {
    std::uint32_t bit;
    void (*body)();
};
// The order in which the scenes run, which is not the order of their bits.
constexpr Scene sceneOrder[] = {
    {meshWobbleBit, MeshWobble}, {quadGridBit, QuadGrid}, {spinningLogoBit, SpinningLogo},
    {titleZoomBit, TitleZoom},   {flybyPanBit, FlybyPan}, {boltStripBit, BoltStrip},
};

}  // namespace

void clearLayers()
{
    for (auto& used : layerUsed)
        used = 0;
    layerCount = 0;
}

void startClock()
{
    platform::readCounter(lastCount);
    std::int64_t ticksPerSecond = 0;
    platform::readCounterFrequency(ticksPerSecond);
    counterFrequency = static_cast<double>(ticksPerSecond);
}

void beginOverlay2D()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, overlayWidth, overlayHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOverlay2D()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void markLayer()
{
    if (layerCount >= static_cast<int>(layerCountMax)) {
        std::printf("(ERROR) Invalid layer!\n");
    } else {
        layerUsed[layerCount] = 1;
    }
    ++layerCount;
}

void captureLayer()
{
    // With all four layers taken there is nowhere to copy to: the scene is only counted.
    if (layerCount >= 0 && layerCount < static_cast<int>(layerCountMax)) {
        glBindTexture(GL_TEXTURE_2D, layerTextures[layerCount]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, layerSize, layerSize, 0);
    }
    markLayer();
}

void drawComposite()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    beginOverlay2D();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Each layer over the ones before: layer × layer + previous × (1 − layer).
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    for (unsigned i = 0; i < layerCountMax; ++i) {
        if (!layerUsed[i]) continue;
        glBindTexture(GL_TEXTURE_2D, layerTextures[i]);
        // Texture row 0 is the bottom of the copied frame, so it goes on the band's lower edge.
        drawQuad({
            {0, 0, 0, bandBottom, 0},
            {1, 0, overlayWidth, bandBottom, 0},
            {1, bandTopT, overlayWidth, bandTop, 0},
            {0, bandTopT, 0, bandTop, 0},
        });
    }
    glDisable(GL_TEXTURE_2D);
    endOverlay2D();
}

void productionFrame(char*)
{
    std::int64_t now = 0;
    platform::readCounter(now);
    frameDelta = static_cast<float>(static_cast<double>(now - lastCount) / counterFrequency);
    lastCount = now;

    elapsedTime += frameDelta;
    // Posted again every frame until the main loop takes it; this frame is still drawn.
    if (elapsedTime > productionSeconds) platform::postQuitMessage(0);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    spinAngle += frameDelta * spinDegreesPerSecond;
    clearLayers();

    // The mask is read before every scene: a scene that changes it changes the rest of this frame.
    for (const Scene& scene : sceneOrder) {
        if (!(sceneMask & scene.bit)) continue;
        scene.body();
        captureLayer();
        if (scene.bit == boltStripBit) stepBoltStrip();
    }

    drawComposite();
}

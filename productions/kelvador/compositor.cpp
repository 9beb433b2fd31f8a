// The layer compositor: the captures into the four layer textures and the composite of the filled
// ones into the band between the black bars.

#include "productions/kelvador/compositor.h"

#include <GL/gl.h>

#include <cmath>

#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"
#include "productions/kelvador/overlay.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/quad.h"
#include "productions/kelvador/textures.h"

using namespace demosystem;

namespace {

// Layers are copied from the lower-left corner of the back buffer, 512 pixels square at scale 1.
constexpr int layerSize = 512;

// The band: full width between y 80 and y 400, sampling the lower 0.88 of the layer.
constexpr float bandTop = 80;
constexpr float bandBottom = 400;
constexpr float bandTopT = 0.88f;

constexpr int layerLimit = static_cast<int>(layerTextureCount);

LayerGeometry layers = layerGeometry(1, true);

}  // namespace

LayerGeometry layerGeometry(double renderScale, bool anyTextureSize)
{
    const int copySize = static_cast<int>(std::lround(layerSize * renderScale));
    int textureSize = copySize;
    if (!anyTextureSize) {
        textureSize = 1;
        while (textureSize < copySize)
            textureSize *= 2;
    }
    const float copied = float(copySize) / float(textureSize);
    return {copySize, textureSize, copied, bandTopT * copied};
}

void sizeLayers()
{
    const double scale = platform::renderScale();
    layers = layerGeometry(scale, scale == 1 || platform::texturesOfAnySize());
}

void clearLayers()
{
    for (auto& used : production.layerUsed)
        used = 0;
    production.layerCount = 0;
}

void markLayer()
{
    if (production.layerCount >= layerLimit) {
        logLine("ERROR", "Invalid layer!");
    } else {
        production.layerUsed[production.layerCount] = 1;
    }
    ++production.layerCount;
}

void captureLayer()
{
    // With all four layers taken there is nowhere to copy to: the scene is only counted.
    if (production.layerCount >= 0 && production.layerCount < layerLimit) {
        glBindTexture(GL_TEXTURE_2D, layerTextures[production.layerCount]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, layers.textureSize, layers.textureSize, 0);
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
    for (unsigned i = 0; i < layerTextureCount; ++i) {
        if (!production.layerUsed[i]) continue;
        glBindTexture(GL_TEXTURE_2D, layerTextures[i]);
        // Texture row 0 is the bottom of the copied frame, so it goes on the band's lower edge.
        drawQuad({
            {0, 0, 0, bandBottom, 0},
            {layers.sMax, 0, overlayWidth, bandBottom, 0},
            {layers.sMax, layers.tMax, overlayWidth, bandTop, 0},
            {0, layers.tMax, 0, bandTop, 0},
        });
    }
    glDisable(GL_TEXTURE_2D);
    endOverlay2D();
}

// The flat scenes: title cards flying at the viewer (the production's timeline), the elliptical
// pan over the flyby picture, and the strip of bolts.

#include <GL/gl.h>

#include <cmath>

#include "productions/kelvador/overlay.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/quad.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/pictures.h"
#include "productions/kelvador/textures.h"

using namespace demosystem;

namespace {

constexpr float titleEndDistance = 0.5f;
constexpr int titleCount = 9;  // slot 9 is loaded but never shown
constexpr float panRadiansPerSecond = 0.85f;
constexpr float stripTop = overlayHeight - 100;  // the bolt strip along the bottom

}  // namespace

void stepTitleZoom()
{
    // Shrinks by 1.5 of itself per second: about two seconds from 10 down to 0.5.
    production.titleDistance -= production.titleDistance * 0.01f * production.frameDelta * 150;
}

void TitleZoom()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    // OpenGL clamps the alpha: opaque from 1.5 on, fading out towards 0.5.
    glColor4f(1, 1, 1, production.titleDistance - titleEndDistance);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Past the last slot (only if the mask is set by hand after the titles) the default texture.
    const bool inTable = production.titleIndex >= 0 && production.titleIndex < static_cast<int>(titleSlotCount);
    needTitlePicture(inTable ? production.titleIndex : static_cast<int>(titleSlotCount));
    glBindTexture(GL_TEXTURE_2D, inTable ? titleTextures[production.titleIndex] : 0);
    glTranslatef(0, 0, -production.titleDistance);
    drawQuad({
        {0, 1, -1.25f, 0.25f, 0},
        {1, 1, 0.75f, 0.25f, 0},
        {1, 0, 0.75f, -0.25f, 0},
        {0, 0, -1.25f, -0.25f, 0},
    });
}

// Tested after drawing, so a title's last frame shows nothing and the next starts far away.
void endTitle()
{
    if (production.titleDistance < titleEndDistance) {
        production.titleDistance = titleStartDistance;
        ++production.titleIndex;
        if (production.titleIndex == titleCount) production.sceneMask = flybyPanBit;
    }
}

void stepFlybyPan()
{
    production.panPhaseS -= production.frameDelta * panRadiansPerSecond;
    production.panPhaseT += production.frameDelta * panRadiansPerSecond;
}

void FlybyPan()
{
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor4f(1, 1, 1, 0);
    beginOverlay2D();
    needFlybyPicture();
    glBindTexture(GL_TEXTURE_2D, flybyTexture);

    // A window of the picture travels an ellipse, starting at its right-most point.
    const float c = 0.1f * std::cos(production.panPhaseS);
    const float d = 0.3f * std::sin(production.panPhaseT);
    drawQuad({
        {0.1f + c, 0.55625f + d, 0, 0, 0},
        {0.725f + c, 0.55625f + d, overlayWidth, 0, 0},
        {0.725f + c, 0.4f + d, overlayWidth, overlayHeight, 0},
        {0.1f + c, 0.4f + d, 0, overlayHeight, 0},
    });
    endOverlay2D();
}

void BoltStrip()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    beginOverlay2D();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, boltTextures[production.boltIndex]);
    drawQuad({
        {0, 1, 0, overlayHeight, 0},
        {1, 1, overlayWidth, overlayHeight, 0},
        {1, 0, overlayWidth, stripTop, 0},
        {0, 0, 0, stripTop, 0},
    });
    endOverlay2D();
}

void stepBoltStrip()
{
    if (++production.boltIndex >= static_cast<int>(boltTextureCount)) production.boltIndex = 0;
}

// The start-up: the soundtrack, the lights, every texture name of the production, the pictures,
// the bolts, the first scenes, and last the production clock, so that loading does not count
// towards the 30 seconds. The music starts first and runs ahead of the picture by the loading time.

#include "productions/kelvador/production.h"

#include <GL/gl.h>

#include "productions/kelvador/bolts.h"
#include "productions/kelvador/compositor.h"
#include "productions/kelvador/pictures.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/sequencer.h"
#include "productions/kelvador/soundtrack.h"
#include "productions/kelvador/textures.h"

namespace {

void setLights()
{
    // Given while the modelview matrix is the identity, so the positions are in eye coordinates.
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1};
    const GLfloat diffuse[] = {1, 1, 1, 1};
    const GLfloat frontPosition[] = {10, 10, 20, 1};
    const GLfloat backPosition[] = {10, 10, -20, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, frontPosition);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, backPosition);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}

}  // namespace

void productionStartUp(char*)
{
    startSoundtrack();
    setLights();
    generateTextureNames();
    loadPictures();
    GenerateBoltTextures(boltTextures);

    production.sceneMask |= quadGridBit | titleZoomBit;
    sizeLayers();
    clearLayers();
    startClock();
}

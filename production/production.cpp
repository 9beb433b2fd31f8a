// A placeholder production that only clears each frame, until the scenes exist.

#include "production/production.h"

#include <GL/gl.h>

void productionStartUp(char*) {}

void productionFrame(char*)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

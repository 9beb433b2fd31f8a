#pragma once
// The overlay space: 640 × 480 with y growing downwards, whatever the window's size. The flat
// scenes and the composite draw in it between begin and end.

#include <GL/gl.h>

constexpr float overlayWidth = 640;
constexpr float overlayHeight = 480;

// Pushes the overlay on both matrix stacks; GL_MODELVIEW is current afterwards.
inline void beginOverlay2D()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, overlayWidth, overlayHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Pops both stacks again; GL_MODELVIEW stays current.
inline void endOverlay2D()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

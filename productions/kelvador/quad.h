#pragma once
// One textured quad in immediate mode, given as its four corners in drawing order, each with
// its texture coordinate; the scenes' quads read as the tables they are.

#include <GL/gl.h>

struct QuadCorner {
    float s, t;
    float x, y, z;
};

inline void drawQuad(const QuadCorner (&corners)[4])
{
    glBegin(GL_QUADS);
    for (const QuadCorner& corner : corners) {
        glTexCoord2f(corner.s, corner.t);
        glVertex3f(corner.x, corner.y, corner.z);
    }
    glEnd();
}

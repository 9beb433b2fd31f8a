// Construction of 3D objects and their immediate-mode renderer. Render draws exactly what the
// object's fields say and trusts the invariants listed in object3d.h; it allocates nothing.

#include "demosystem/object3d/object3d.h"

#include <GL/gl.h>

#include <cstring>

namespace demosystem {

// glVertex3fv reads a vertex's three coordinates straight from the arrays.
static_assert(sizeof(Vertex) == 3 * sizeof(float), "Vertex must be three packed floats");

namespace {

// An opaque material's colour leaves the current alpha as it is.
void sendColour(const std::uint8_t (&rgb)[3], std::uint8_t alpha)
{
    if (alpha == 0)
        glColor3ub(rgb[0], rgb[1], rgb[2]);
    else
        glColor4ub(rgb[0], rgb[1], rgb[2], alpha);
}

// Shared by the textured and the solid pass. Translucent groups never take texture coordinates:
// their materials need no texture-coordinate set at all.
void drawGroup(const Object3D& object, const TriangleGroup& group, bool withTexCoords)
{
    const Material& material = object.materials[group.material];
    const bool opaque = material.alpha == 0;
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    glColorMaterial(GL_FRONT, GL_AMBIENT);
    sendColour(material.ambient, material.alpha);
    // Mesa hands a colour to the tracked material only when it next flushes, and switching the
    // tracked parameter does not flush: without this query the ambient colour would never
    // arrive and the diffuse one would be tracked alone. The query changes no state.
    GLfloat flushed[4];
    glGetFloatv(GL_CURRENT_COLOR, flushed);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    sendColour(material.diffuse, material.alpha);

    const float* uv = withTexCoords && opaque ? object.texCoordSets[material.texCoordSet].uv : nullptr;
    glBegin(GL_TRIANGLES);
    for (std::uint32_t t = 0; t < group.triangleCount; ++t) {
        const Triangle& triangle = group.triangles[t];
        glNormal3fv(triangle.normal);
        for (std::uint32_t index : triangle.vertex) {
            if (uv) glTexCoord2f(uv[2 * index], uv[2 * index + 1]);
            glVertex3fv(&object.currentVertices[index].x);
        }
    }
    glEnd();
}

}  // namespace

Object3D::Object3D()
    : name{},
      vertexCount(0),
      baseVertices(nullptr),
      currentVertices(nullptr),
      position{0, 0, 0},
      scale{1, 1, 1},
      rotation{0, 0, 0},
      renderMode(RenderMode::Textured)
{
}

Object3D::~Object3D()
{
    texCoordSets.clear();
    texCoordSets.shrink_to_fit();
    materials.clear();
    materials.shrink_to_fit();
    groups.clear();
    groups.shrink_to_fit();
    storage.reset();
}

void Object3D::RenderAt(float x, float y, float z, float sx, float sy, float sz, float angleY, float angleX,
                        float angleZ)
{
    position[0] = x, position[1] = y, position[2] = z;
    scale[0] = sx, scale[1] = sy, scale[2] = sz;
    rotation[0] = angleX, rotation[1] = angleY, rotation[2] = angleZ;
    Render();
}

void Object3D::Render()
{
    glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT);
    glPushMatrix();
    glTranslatef(position[0], position[1], position[2]);
    glScalef(scale[0], scale[1], scale[2]);
    glRotatef(rotation[0], 1, 0, 0);
    glRotatef(rotation[1], 0, 1, 0);
    glRotatef(rotation[2], 0, 0, 1);

    if (draws(renderMode, RenderMode::Textured)) {
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_TEXTURE_2D);
        for (const TriangleGroup& group : groups)
            drawGroup(*this, group, true);
    }
    // Texturing stays as the caller (or the textured pass) left it.
    if (draws(renderMode, RenderMode::Solid)) {
        glEnable(GL_COLOR_MATERIAL);
        for (const TriangleGroup& group : groups)
            drawGroup(*this, group, false);
    }
    // Outlines in the current colour, all groups in one batch.
    if (draws(renderMode, RenderMode::Wireframe)) {
        glDisable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBegin(GL_TRIANGLES);
        for (const TriangleGroup& group : groups) {
            for (std::uint32_t t = 0; t < group.triangleCount; ++t) {
                for (std::uint32_t index : group.triangles[t].vertex)
                    glVertex3fv(&currentVertices[index].x);
            }
        }
        glEnd();
    }
    // Every vertex, whether a triangle uses it or not.
    if (draws(renderMode, RenderMode::Points)) {
        glDisable(GL_LIGHTING);
        glPointSize(2.0f);
        glBegin(GL_POINTS);
        for (std::int32_t i = 0; i < vertexCount; ++i)
            glVertex3fv(&currentVertices[i].x);
        glEnd();
    }

    // The blend function, the colour-material face and mode and the point size are not part of
    // the pushed state: they stay as the passes left them.
    glPopMatrix();
    glPopAttrib();
}

MeshObject::MeshObject() : workBuffer(new unsigned char[80000]) { std::strcpy(name, "object"); }

MeshObject::~MeshObject() { delete[] workBuffer; }

}  // namespace demosystem

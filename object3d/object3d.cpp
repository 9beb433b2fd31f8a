// Construction of 3D objects; the renderer follows.

#include "object3d/object3d.h"

#include <cstring>

Object3D::Object3D()
    : name{}, vertexCount(0), baseVertices(nullptr), currentVertices(nullptr), position{0, 0, 0}, scale{1, 1, 1},
      rotation{0, 0, 0}, renderMode(Textured)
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
}

void Object3D::RenderAt(float x, float y, float z, float sx, float sy, float sz, float angleY, float angleX,
                        float angleZ)
{
    position[0] = x, position[1] = y, position[2] = z;
    scale[0] = sx, scale[1] = sy, scale[2] = sz;
    rotation[0] = angleX, rotation[1] = angleY, rotation[2] = angleZ;
    Render();
}

void Object3D::Render() {}

MeshObject::MeshObject() : workBuffer(new unsigned char[80000])
{
    std::strcpy(name, "object");
}

MeshObject::~MeshObject() { delete[] workBuffer; }

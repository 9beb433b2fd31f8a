#pragma once
// Fills an Object3D from a Wavefront OBJ file and the MTL material libraries it names: positions,
// texture coordinates, faces (fan-triangulated), one group per `usemtl` run, and the materials'
// ambient and diffuse colours and dissolve. Face normals are computed from the corners; the
// file's own normals are checked but not used. It is the framework's way to feed a mesh to the
// renderer; this production loads none.
//
// The loaded arrays live in a storage block that the object owns (`Object3D::storage`), so they
// are released with the object or by the next load into it. Everything the renderer relies on
// holds after a successful load, also for hostile files.

#include "demosystem/object3d/object3d.h"

#include <cstddef>

namespace demosystem {

namespace objReader {

// Refused: larger files, and files that would make more vertices, texture coordinates or
// triangles than this (far beyond what immediate mode draws at frame rate). Together they keep
// the reader's memory to a few hundred MiB whatever the file says.
constexpr std::size_t maxFileBytes = std::size_t(64) << 20;
constexpr std::size_t maxVertices = std::size_t(1) << 20;
constexpr std::size_t maxTriangles = std::size_t(1) << 20;

// The material for faces without one, and for a missing library or an unknown name.
constexpr std::uint8_t defaultAmbient = 51;   // 0.2 grey
constexpr std::uint8_t defaultDiffuse = 204;  // 0.8 grey

}  // namespace objReader

// Replaces the object's vertices, groups, materials and texture coordinates with the file's.
// Its name, transform and render mode stay. A damaged file (or one over the limits above) gets a
// "(obj)" console line with the file and line and leaves the object empty; a missing material
// library or an unknown material gets a console line and the default material. Material
// libraries are found relative to the OBJ file's folder.
bool loadObj(Object3D& object, const char* path);

// Empties an object: no vertices, groups, materials or texture coordinates, storage released.
void clearObject(Object3D& object);

}  // namespace demosystem

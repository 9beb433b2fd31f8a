#pragma once
// A triangle mesh with materials, per-vertex texture coordinates and a transform, drawn with
// OpenGL 1.1 immediate-mode calls in up to four passes: textured, solid, wireframe, points.
//
// Whoever fills an object establishes what the renderer relies on: both vertex arrays hold
// `vertexCount` vertices, every vertex index is below `vertexCount`, every group's material
// indexes `materials`, and every opaque material's `texCoordSet` indexes `texCoordSets` with a
// pair for each vertex its groups use. The renderer itself validates nothing.
//
// This production loads no geometry: its one MeshObject keeps the empty arrays it was built
// with. The framework's way to feed a mesh is the OBJ reader (objReader.h), which fills an
// object from a Wavefront OBJ file and its material libraries with all of the above in place.

#include <cstdint>
#include <memory>
#include <vector>

namespace demosystem {

struct Vertex {
    float x, y, z;
};

struct Triangle {
    std::uint32_t vertex[3];  // corners in drawing order; index `currentVertices` and `uv`
    float normal[3];          // the face normal, sent once per triangle
};

struct TriangleGroup {
    std::uint32_t triangleCount;
    std::uint32_t material;  // into `materials`
    Triangle* triangles;
};

struct Material {
    std::uint32_t texCoordSet;  // into `texCoordSets`; read only for opaque materials
    std::uint8_t ambient[3];
    std::uint8_t diffuse[3];
    std::uint8_t alpha;  // 0: opaque; otherwise translucent with this alpha
};

struct TexCoordSet {
    float* uv;  // pair i holds the (u, v) of vertex i
};

// Storage that whoever filled an object may hand over to it (the vertex arrays, triangle lists
// and `uv` arrays the fields point into), so that it is released with the object. The object
// itself only ever points into it.
struct FilledStorage {
    virtual ~FilledStorage() = default;
};

// The passes that draw an object, as bits of its `renderMode`; `None` draws nothing.
enum class RenderMode : std::uint16_t {
    None = 0,
    Points = 1,
    Wireframe = 2,
    Solid = 4,
    Textured = 8,
};

constexpr RenderMode operator|(RenderMode a, RenderMode b)
{
    return static_cast<RenderMode>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr RenderMode operator&(RenderMode a, RenderMode b)
{
    return static_cast<RenderMode>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}
// Whether `modes` has the pass `pass` draw.
constexpr bool draws(RenderMode modes, RenderMode pass) { return (modes & pass) != RenderMode::None; }

class Object3D {
public:
    Object3D();
    virtual ~Object3D();

    // Stores the transform, then draws as Render does. Note the order: the angle about Y
    // comes before the angle about X.
    virtual void RenderAt(float x, float y, float z, float sx, float sy, float sz, float angleY, float angleX,
                          float angleZ);
    virtual void Render();

    char name[64];
    std::int32_t vertexCount;
    Vertex* baseVertices;     // as loaded; an animator derives `currentVertices` from them
    Vertex* currentVertices;  // what every pass draws
    std::vector<TriangleGroup> groups;
    std::vector<Material> materials;
    std::vector<TexCoordSet> texCoordSets;
    float position[3];
    float scale[3];
    float rotation[3];  // degrees about X, Y and Z
    RenderMode renderMode;
    std::unique_ptr<FilledStorage> storage;  // set by a filler that hands its storage over
};

// The program's one mesh object.
class MeshObject : public Object3D {
public:
    MeshObject();
    ~MeshObject() override;

    unsigned char* workBuffer;  // 80000 bytes; nothing in the system reads or writes it
};

}  // namespace demosystem

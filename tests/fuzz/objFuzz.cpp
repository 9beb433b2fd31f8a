// Fuzzes the OBJ reader with its material libraries: the input up to its first zero byte is the
// OBJ file, the rest the MTL file "in.mtl" beside it. After every load the object must hold what
// the renderer relies on (or nothing at all); every array is walked so that the sanitizers see
// any short one.
#include "demosystem/object3d/objReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace demosystem;

namespace {

std::string folder;

void removeFolder()
{
    unlink((folder + "/in.obj").c_str());
    unlink((folder + "/in.mtl").c_str());
    rmdir(folder.c_str());
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void require(bool holds)
{
    if (!holds) std::abort();
}

void checkInvariants(const Object3D& object, bool loaded)
{
    if (!loaded) {
        require(object.vertexCount == 0 && !object.baseVertices && !object.currentVertices);
        require(object.groups.empty() && object.materials.empty() && object.texCoordSets.empty());
        return;
    }
    require(object.vertexCount >= 0);
    const std::size_t vertexCount = static_cast<std::size_t>(object.vertexCount);
    if (vertexCount > 0)
        require(std::memcmp(object.baseVertices, object.currentVertices, vertexCount * sizeof(Vertex)) == 0);
    for (const TriangleGroup& group : object.groups) {
        require(group.material < object.materials.size());
        const Material& material = object.materials[group.material];
        const float* uv = nullptr;
        if (material.alpha == 0) {
            require(material.texCoordSet < object.texCoordSets.size());
            uv = object.texCoordSets[material.texCoordSet].uv;
        }
        for (std::uint32_t t = 0; t < group.triangleCount; ++t) {
            const Triangle& triangle = group.triangles[t];
            const float length =
                std::sqrt(triangle.normal[0] * triangle.normal[0] + triangle.normal[1] * triangle.normal[1] +
                          triangle.normal[2] * triangle.normal[2]);
            require(std::fabs(length - 1) < 1e-3f);
            for (std::uint32_t index : triangle.vertex) {
                require(index < vertexCount);
                volatile float read = object.currentVertices[index].x + (uv ? uv[2 * index + 1] : 0);
                (void)read;
            }
        }
    }
}

}  // namespace

// The reader's console lines would drown libFuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    const char* temp = std::getenv("TMPDIR");
    folder = std::string(temp ? temp : "/tmp") + "/objfuzzXXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const void* zero = std::memchr(data, 0, size);
    const std::size_t objSize = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data) : size;
    writeFile(folder + "/in.obj", data, objSize);
    const std::size_t mtlStart = zero ? objSize + 1 : size;
    writeFile(folder + "/in.mtl", data + mtlStart, size - mtlStart);

    MeshObject object;
    const bool loaded = loadObj(object, (folder + "/in.obj").c_str());
    checkInvariants(object, loaded);
    return 0;
}

// The OBJ reader. The whole file is read into memory (up to a limit), parsed line by line into
// local arrays, and only handed to the object once nothing was refused, so a damaged file never
// leaves half an object behind. Indices resolve against what the file declared so far, as the
// format's relative (negative) indices require.

#include "demosystem/object3d/objReader.h"

#include "demosystem/log/log.h"
#include "object3d/mtlReader.h"
#include "object3d/objText.h"
#include "platform/paths.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace demosystem {

namespace {

using namespace objReader;

// Turns a 1-based or negative (relative) OBJ index into a 0-based one below count.
bool resolveIndex(long long index, std::size_t count, std::size_t& resolved)
{
    const long long size = static_cast<long long>(count);
    if (index > 0 && index <= size) {
        resolved = static_cast<std::size_t>(index - 1);
        return true;
    }
    if (index < 0 && index >= -size) {
        resolved = static_cast<std::size_t>(size + index);
        return true;
    }
    return false;
}

// What the OBJ file declares, before it is handed to the object. Corners refer to file
// positions; a position used with a second texture coordinate is split off into an extra
// vertex, numbered after all file positions once the file is read.
struct ObjData {
    static constexpr std::uint32_t splitBit = 0x80000000u;
    static constexpr std::int64_t noTexCoord = -1;

    std::vector<Vertex> positions;
    std::vector<float> texCoords;                                // pairs, as the file lists them
    std::size_t normalCount = 0;                                 // only checked against
    std::vector<std::int64_t> texCoordOf;                        // per position: the texture coordinate it took first
    std::vector<std::pair<std::uint32_t, std::int64_t>> splits;  // (position, texture coordinate)
    std::unordered_map<std::uint64_t, std::uint32_t> splitOf;
    std::size_t triangleCount = 0;

    struct Group {
        std::string materialName;
        std::size_t line;  // of its usemtl, for the unknown-material line
        std::vector<Triangle> triangles;
    };
    std::vector<Group> groups{Group{"", 0, {}}};

    std::size_t vertexCount() const { return positions.size() + splits.size(); }

    // The corner's vertex: the position itself, unless it already carries another texture
    // coordinate. A corner without one takes whatever the position has.
    std::uint32_t vertexFor(std::size_t position, std::int64_t texCoord)
    {
        std::int64_t& taken = texCoordOf[position];
        if (texCoord == noTexCoord || taken == texCoord) return static_cast<std::uint32_t>(position);
        if (taken == noTexCoord) {
            taken = texCoord;
            return static_cast<std::uint32_t>(position);
        }
        const std::uint64_t key = (std::uint64_t(position) << 32) | std::uint64_t(texCoord);
        auto [found, added] = splitOf.try_emplace(key, static_cast<std::uint32_t>(splits.size()));
        if (added) splits.emplace_back(static_cast<std::uint32_t>(position), texCoord);
        return splitBit | found->second;
    }
};

bool readCorner(const std::string_view corner, ObjData& data, std::uint32_t& vertex, const Place& place)
{
    std::string_view token = corner;
    std::string_view parts[3];
    std::size_t partCount = 0;
    while (true) {
        std::size_t slash = token.find('/');
        if (partCount == 2 && slash != std::string_view::npos) {
            refuse(place, "bad face corner", corner);
            return false;
        }
        parts[partCount++] = token.substr(0, slash);
        if (slash == std::string_view::npos) break;
        token.remove_prefix(slash + 1);
    }
    // v, v/vt, v//vn or v/vt/vn: only the texture coordinate may be left out between slashes.
    if (parts[0].empty() || (partCount == 2 && parts[1].empty()) || (partCount == 3 && parts[2].empty())) {
        refuse(place, "bad face corner", corner);
        return false;
    }
    const std::size_t counts[3] = {data.positions.size(), data.texCoords.size() / 2, data.normalCount};
    std::size_t resolved[3] = {0, 0, 0};
    for (std::size_t i = 0; i < partCount; ++i) {
        if (parts[i].empty()) continue;
        long long index;
        if (!parseInteger(parts[i], index)) {
            refuse(place, "bad index", parts[i]);
            return false;
        }
        if (!resolveIndex(index, counts[i], resolved[i])) {
            refuse(place, "index out of range", parts[i]);
            return false;
        }
    }
    const bool hasTexCoord = partCount >= 2 && !parts[1].empty();
    const std::size_t vertexCountBefore = data.vertexCount();
    vertex = data.vertexFor(resolved[0], hasTexCoord ? std::int64_t(resolved[1]) : ObjData::noTexCoord);
    if (data.vertexCount() > vertexCountBefore && data.vertexCount() > maxVertices) {
        refuse(place, "too many vertices");
        return false;
    }
    return true;
}

bool readFace(const LineTokens& lines, ObjData& data, std::vector<std::uint32_t>& corners, const Place& place)
{
    const auto& tokens = lines.tokens;
    if (tokens.size() < 4) {
        refuse(place, "face with fewer than 3 corners");
        return false;
    }
    if (data.triangleCount + (tokens.size() - 3) > maxTriangles) {
        refuse(place, "too many triangles");
        return false;
    }
    corners.clear();
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        std::uint32_t vertex;
        if (!readCorner(tokens[i], data, vertex, place)) return false;
        corners.push_back(vertex);
    }
    auto& triangles = data.groups.back().triangles;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        triangles.push_back(Triangle{{corners[0], corners[i], corners[i + 1]}, {0, 0, 0}});
    data.triangleCount += corners.size() - 2;
    return true;
}

bool readFloats(const LineTokens& lines, std::size_t least, std::size_t most, float* values, const Place& place)
{
    const auto& tokens = lines.tokens;
    if (tokens.size() < least + 1 || tokens.size() > most + 1) {
        refuse(place, "wrong number of values after", tokens[0]);
        return false;
    }
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (!parseFloat(tokens[i], values[i - 1])) {
            refuse(place, "bad number", tokens[i]);
            return false;
        }
    }
    return true;
}

void startGroup(ObjData& data, std::string name, std::size_t line)
{
    ObjData::Group& last = data.groups.back();
    if (last.materialName == name) return;
    // A usemtl with no face after it makes no group.
    if (last.triangles.empty()) {
        last.materialName = std::move(name);
        last.line = line;
        return;
    }
    data.groups.push_back(ObjData::Group{std::move(name), line, {}});
}

// The names after mtllib. Spaces separate them, except a space after a backslash: exporters
// write a name with spaces as "a\ b.mtl". Any other backslash is part of the name.
std::vector<std::string> libraryNames(std::string_view rest)
{
    std::vector<std::string> names;
    std::string name;
    for (std::size_t at = 0; at < rest.size(); ++at) {
        const char c = rest[at];
        if (c == '\\' && at + 1 < rest.size() && rest[at + 1] == ' ') {
            name += rest[++at];
        } else if (isSpace(c)) {
            if (!name.empty()) names.push_back(std::move(name));
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(std::move(name));
    return names;
}

// Each library is read once, however often the file names it.
void loadMaterialLibraries(const LineTokens& lines, const std::string& objPath, MaterialLibrary& library,
                           std::unordered_set<std::string>& loaded, bool& damaged)
{
    for (const std::string& name : libraryNames(lines.restAfterKeyword())) {
        const std::string folder = platform::folderOf(objPath);
        const bool beside = name[0] == '/' || folder == ".";  // an absolute name, or one from here
        std::string path = beside ? name : folder + (folder.back() == '/' ? "" : "/") + name;
        if (!loaded.insert(path).second) continue;
        std::string text;
        ReadResult result = readFile(path, text);
        if (result == ReadResult::cannotOpen) {
            logLine("obj", "%s:%zu: couldn't open material library %s, using the default material", objPath.c_str(),
                    lines.lineNumber, path.c_str());
        } else if (result == ReadResult::tooLarge) {
            logLine("obj", "%s: larger than %zu bytes, not loaded", path.c_str(), maxFileBytes);
            damaged = true;
            return;
        } else if (!readMaterialLibrary(path, text, library)) {
            damaged = true;
            return;
        }
    }
}

bool readObj(const std::string& path, const std::string& text, ObjData& data, MaterialLibrary& library)
{
    LineTokens lines(path, text);
    std::vector<std::uint32_t> corners;
    std::unordered_set<std::string> libraries;
    while (lines.next()) {
        const auto& tokens = lines.tokens;
        const Place place = lines.place();
        const std::string_view keyword = tokens[0];
        if (keyword == "v") {
            // An optional fourth value (w, or a colour's first channel in some exporters) is
            // checked but not used.
            float values[6];
            if (!readFloats(lines, 3, 6, values, place)) return false;
            if (data.positions.size() >= maxVertices) {
                refuse(place, "too many vertices");
                return false;
            }
            data.positions.push_back(Vertex{values[0], values[1], values[2]});
            data.texCoordOf.push_back(ObjData::noTexCoord);
        } else if (keyword == "vt") {
            float values[3] = {0, 0, 0};
            if (!readFloats(lines, 1, 3, values, place)) return false;
            if (data.texCoords.size() / 2 >= maxVertices) {
                refuse(place, "too many texture coordinates");
                return false;
            }
            data.texCoords.push_back(values[0]);
            data.texCoords.push_back(values[1]);
        } else if (keyword == "vn") {
            float values[3];
            if (!readFloats(lines, 3, 3, values, place)) return false;
            ++data.normalCount;
        } else if (keyword == "f") {
            if (!readFace(lines, data, corners, place)) return false;
        } else if (keyword == "usemtl") {
            startGroup(data, std::string(lines.restAfterKeyword()), lines.lineNumber);
        } else if (keyword == "mtllib") {
            bool damaged = false;
            loadMaterialLibraries(lines, path, library, libraries, damaged);
            if (damaged) return false;
        }
        // Anything else (o, g, s, l, p, vp and the rest) does not change what is drawn here.
    }
    return !lines.refused;
}

void faceNormal(const std::vector<Vertex>& vertices, Triangle& triangle)
{
    const Vertex& a = vertices[triangle.vertex[0]];
    const Vertex& b = vertices[triangle.vertex[1]];
    const Vertex& c = vertices[triangle.vertex[2]];
    const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0) || !std::isfinite(length)) {
        triangle.normal[0] = 0, triangle.normal[1] = 0, triangle.normal[2] = 1;
        return;
    }
    for (int i = 0; i < 3; ++i)
        triangle.normal[i] = static_cast<float>(n[i] / length);
}

// The loaded arrays, owned by the object they were loaded into.
struct ObjStorage : FilledStorage {
    std::vector<Vertex> baseVertices;
    std::vector<Vertex> currentVertices;
    std::vector<std::vector<Triangle>> triangles;  // one list per group
    std::vector<float> uv;
};

void handOver(ObjData& data, const MaterialLibrary& library, const std::string& path, Object3D& object)
{
    auto storage = std::make_unique<ObjStorage>();
    const std::size_t positionCount = data.positions.size();
    const std::size_t vertexCount = data.vertexCount();

    // Vertices: the file's positions in file order, then the split-off copies.
    storage->baseVertices = std::move(data.positions);
    storage->baseVertices.reserve(vertexCount);
    storage->uv.assign(2 * vertexCount, 0.0f);
    for (std::size_t i = 0; i < positionCount; ++i) {
        if (data.texCoordOf[i] == ObjData::noTexCoord) continue;
        storage->uv[2 * i] = data.texCoords[2 * data.texCoordOf[i]];
        storage->uv[2 * i + 1] = data.texCoords[2 * data.texCoordOf[i] + 1];
    }
    for (std::size_t k = 0; k < data.splits.size(); ++k) {
        const auto [position, texCoord] = data.splits[k];
        storage->baseVertices.push_back(storage->baseVertices[position]);
        storage->uv[2 * (positionCount + k)] = data.texCoords[2 * texCoord];
        storage->uv[2 * (positionCount + k) + 1] = data.texCoords[2 * texCoord + 1];
    }
    storage->currentVertices = storage->baseVertices;

    // Materials in order of first use; one texture-coordinate set serves them all.
    std::unordered_map<std::string, std::uint32_t> materialIndex;
    std::unordered_set<std::string> reported;
    storage->triangles.reserve(data.groups.size());
    for (ObjData::Group& group : data.groups) {
        if (group.triangles.empty()) continue;
        auto [found, added] =
            materialIndex.try_emplace(group.materialName, static_cast<std::uint32_t>(object.materials.size()));
        if (added) {
            auto known = library.find(group.materialName);
            if (known != library.end()) {
                object.materials.push_back(known->second);
            } else {
                if (!group.materialName.empty() && reported.insert(group.materialName).second)
                    logLine("obj", "%s:%zu: unknown material %s, using the default material", path.c_str(), group.line,
                            group.materialName.c_str());
                object.materials.push_back(defaultMaterial());
            }
            object.materials.back().texCoordSet = 0;
        }
        for (Triangle& triangle : group.triangles) {
            for (std::uint32_t& vertex : triangle.vertex) {
                if (vertex & ObjData::splitBit)
                    vertex = static_cast<std::uint32_t>(positionCount + (vertex & ~ObjData::splitBit));
            }
            faceNormal(storage->baseVertices, triangle);
        }
        storage->triangles.push_back(std::move(group.triangles));
        object.groups.push_back(TriangleGroup{static_cast<std::uint32_t>(storage->triangles.back().size()),
                                              found->second, storage->triangles.back().data()});
    }
    object.texCoordSets.push_back(TexCoordSet{storage->uv.data()});
    object.vertexCount = static_cast<std::int32_t>(vertexCount);
    object.baseVertices = storage->baseVertices.data();
    object.currentVertices = storage->currentVertices.data();
    object.storage = std::move(storage);
}

}  // namespace

void clearObject(Object3D& object)
{
    object.vertexCount = 0;
    object.baseVertices = nullptr;
    object.currentVertices = nullptr;
    object.groups.clear();
    object.materials.clear();
    object.texCoordSets.clear();
    object.storage.reset();
}

bool loadObj(Object3D& object, const char* path)
{
    clearObject(object);
    const std::string objPath(path);
    std::string text;
    switch (readFile(objPath, text)) {
    case ReadResult::cannotOpen: logLine("obj", "couldn't open %s, not loaded", path); return false;
    case ReadResult::tooLarge:
        logLine("obj", "%s: larger than %zu bytes, not loaded", path, maxFileBytes);
        return false;
    case ReadResult::ok: break;
    }
    ObjData data;
    MaterialLibrary library;
    if (!readObj(objPath, text, data, library)) return false;
    handOver(data, library, objPath, object);
    return true;
}

}  // namespace demosystem

// The OBJ/MTL reader. The whole file is read into memory (up to a limit), parsed line by line into
// local arrays, and only handed to the object once nothing was refused, so a damaged file never
// leaves half an object behind. Indices resolve against what the file declared so far, as the
// format's relative (negative) indices require.

#include "object3d/objReader.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using objReader::maxFileBytes;
using objReader::maxTriangles;
using objReader::maxVertices;

// Where a line came from, for the console lines.
struct Place {
    const std::string& path;
    std::size_t line;
};

// Tokens are shown only in part: a hostile file may hold anything in them.
constexpr int shownTokenChars = 40;

void refuse(const Place& place, const char* what, std::string_view token = {})
{
    if (token.empty())
        std::printf("(obj) %s:%zu: %s, not loaded\n", place.path.c_str(), place.line, what);
    else
        std::printf("(obj) %s:%zu: %s \"%.*s\", not loaded\n", place.path.c_str(), place.line, what,
                    static_cast<int>(std::min<std::size_t>(token.size(), shownTokenChars)), token.data());
}

enum class ReadResult { ok, cannotOpen, tooLarge };

// Only regular files: a library named /dev/stdin or a FIFO would wait for ever, a device could
// stream without end.
ReadResult readFile(const std::string& path, std::string& text)
{
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return ReadResult::cannotOpen;
    struct stat status;
    ReadResult result = ReadResult::ok;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        result = ReadResult::cannotOpen;
    } else if (static_cast<std::uint64_t>(status.st_size) > maxFileBytes) {
        result = ReadResult::tooLarge;
    } else {
        text.clear();
        char chunk[65536];
        ssize_t got;
        while ((got = read(file, chunk, sizeof chunk)) != 0) {
            if (got < 0) {
                if (errno == EINTR) continue;
                result = ReadResult::cannotOpen;
                break;
            }
            // The file may have grown since it was measured.
            if (text.size() + static_cast<std::size_t>(got) > maxFileBytes) {
                result = ReadResult::tooLarge;
                break;
            }
            text.append(chunk, static_cast<std::size_t>(got));
        }
    }
    close(file);
    return result;
}

// Splits the text into lines (any '\r' before the '\n' dropped) and each line into tokens;
// a '#' at the start of a token comments out the rest of the line. next() skips lines without
// tokens and stops, refusing the file, at a line of more tokens than the largest face allowed.
class LineTokens {
public:
    LineTokens(const std::string& path, std::string_view text) : path(path), rest(text) {}

    bool next()
    {
        while (!done) {
            readLine();
            if (tooManyTokens) {
                refuse(place(), "too many values on one line");
                refused = true;
                return false;
            }
            if (!tokens.empty()) return true;
        }
        return false;
    }

    Place place() const { return {path, lineNumber}; }

    // The tokens after the keyword joined as the line has them: names may hold spaces.
    std::string_view restAfterKeyword() const
    {
        if (tokens.size() < 2) return {};
        const char* first = tokens[1].data();
        const char* last = tokens.back().data() + tokens.back().size();
        return std::string_view(first, static_cast<std::size_t>(last - first));
    }

    std::vector<std::string_view> tokens;
    std::size_t lineNumber = 0;
    bool refused = false;

private:
    // "f" and the corners of maxTriangles triangles.
    static constexpr std::size_t maxTokens = maxTriangles + 3;

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

    void readLine()
    {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            done = true;
        } else {
            rest.remove_prefix(end + 1);
        }
        ++lineNumber;
        tokens.clear();
        tooManyTokens = false;
        std::size_t at = 0;
        while (at < line.size()) {
            if (isSpace(line[at])) {
                ++at;
                continue;
            }
            if (line[at] == '#') break;
            if (tokens.size() == maxTokens) {
                tooManyTokens = true;
                break;
            }
            std::size_t start = at;
            while (at < line.size() && !isSpace(line[at]))
                ++at;
            tokens.push_back(line.substr(start, at - start));
        }
    }

    const std::string& path;
    std::string_view rest;
    bool done = false;
    bool tooManyTokens = false;
};

// A finite number that fits a float, the whole token; a leading '+' is accepted, as some
// exporters write one. Read as a double so that values too small for a float become 0 rather
// than a refusal.
bool parseFloat(std::string_view token, float& value)
{
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    const char* end = token.data() + token.size();
    double read = 0;
    auto [stop, error] = std::from_chars(token.data(), end, read);
    if (error != std::errc() || stop != end || !(std::fabs(read) <= FLT_MAX)) return false;
    value = static_cast<float>(read);
    return true;
}

bool parseInteger(std::string_view token, long long& value)
{
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    const char* end = token.data() + token.size();
    auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end;
}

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

std::uint8_t colourByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// d = 1 is opaque (alpha 0); anything less is translucent with an alpha of at least 1.
std::uint8_t alphaFromDissolve(float dissolve)
{
    if (dissolve >= 1.0f) return 0;
    long alpha = std::lround(std::max(dissolve, 0.0f) * 255.0f);
    return static_cast<std::uint8_t>(std::max(alpha, 1L));
}

Material defaultMaterial()
{
    Material material{};
    std::fill(std::begin(material.ambient), std::end(material.ambient), objReader::defaultAmbient);
    std::fill(std::begin(material.diffuse), std::end(material.diffuse), objReader::defaultDiffuse);
    return material;
}

using MaterialLibrary = std::unordered_map<std::string, Material>;

// "Ka r [g b]" or "Kd r [g b]"; the spectral and CIEXYZ forms keep the colour as it was.
bool parseColour(const LineTokens& lines, std::uint8_t (&colour)[3], const Place& place)
{
    const auto& tokens = lines.tokens;
    if (tokens.size() >= 2 && (tokens[1] == "spectral" || tokens[1] == "xyz")) return true;
    if (tokens.size() != 2 && tokens.size() != 4) {
        refuse(place, "expected 1 or 3 colour values");
        return false;
    }
    float rgb[3];
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (!parseFloat(tokens[i], rgb[i - 1])) {
            refuse(place, "bad number", tokens[i]);
            return false;
        }
    }
    if (tokens.size() == 2) rgb[1] = rgb[2] = rgb[0];
    for (int i = 0; i < 3; ++i)
        colour[i] = colourByte(rgb[i]);
    return true;
}

// Reads one MTL file into the library. False (after a console line) when the file is damaged.
bool readMaterialLibrary(const std::string& path, const std::string& text, MaterialLibrary& library)
{
    LineTokens lines(path, text);
    Material* current = nullptr;
    while (lines.next()) {
        const auto& tokens = lines.tokens;
        const Place place = lines.place();
        const std::string_view keyword = tokens[0];
        if (keyword == "newmtl") {
            current = &(library[std::string(lines.restAfterKeyword())] = defaultMaterial());
            continue;
        }
        // Settings before the first material have nothing to apply to.
        if (!current) continue;
        if (keyword == "Ka" || keyword == "Kd") {
            if (!parseColour(lines, keyword == "Ka" ? current->ambient : current->diffuse, place)) return false;
        } else if (keyword == "d" || keyword == "Tr") {
            std::size_t at = 1;
            if (keyword == "d" && at < tokens.size() && tokens[at] == "-halo") ++at;
            float value;
            if (at + 1 != tokens.size()) {
                refuse(place, "expected one value after", keyword);
                return false;
            }
            if (!parseFloat(tokens[at], value)) {
                refuse(place, "bad number", tokens[at]);
                return false;
            }
            current->alpha = alphaFromDissolve(keyword == "d" ? value : 1.0f - value);
        }
    }
    return !lines.refused;
}

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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

// Each library is read once, however often the file names it.
void loadMaterialLibraries(const LineTokens& lines, const std::string& objPath, MaterialLibrary& library,
                           std::unordered_set<std::string>& loaded, bool& damaged)
{
    for (std::size_t i = 1; i < lines.tokens.size(); ++i) {
        std::string name(lines.tokens[i]);
        std::string path = name[0] == '/' ? name : folderOf(objPath) + name;
        if (!loaded.insert(path).second) continue;
        std::string text;
        ReadResult result = readFile(path, text);
        if (result == ReadResult::cannotOpen) {
            std::printf("(obj) %s:%zu: couldn't open material library %s, using the default material\n",
                        objPath.c_str(), lines.lineNumber, path.c_str());
        } else if (result == ReadResult::tooLarge) {
            std::printf("(obj) %s: larger than %zu bytes, not loaded\n", path.c_str(), maxFileBytes);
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
                    std::printf("(obj) %s:%zu: unknown material %s, using the default material\n", path.c_str(),
                                group.line, group.materialName.c_str());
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
    case ReadResult::cannotOpen: std::printf("(obj) couldn't open %s, not loaded\n", path); return false;
    case ReadResult::tooLarge:
        std::printf("(obj) %s: larger than %zu bytes, not loaded\n", path, maxFileBytes);
        return false;
    case ReadResult::ok: break;
    }
    ObjData data;
    MaterialLibrary library;
    if (!readObj(objPath, text, data, library)) return false;
    handOver(data, library, objPath, object);
    return true;
}

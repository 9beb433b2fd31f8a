// The OBJ/MTL reader: what a valid file puts into every field the renderer reads, how material
// values become bytes, and the refusals and fallbacks for damaged files. Also the MeshObject's
// state after construction.
#include "demosystem/object3d/objReader.h"
#include "tests/object3d/objTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace demosystem;

namespace {

// Compares exactly, which suits the small whole coordinates used here. The checks are non-fatal,
// so a wrong vertex reports each coordinate that differs.
void expectVertex(const Vertex& vertex, float x, float y, float z)
{
    EXPECT_EQ(vertex.x, x);
    EXPECT_EQ(vertex.y, y);
    EXPECT_EQ(vertex.z, z);
}

// Copies the indices into nested vectors so that one EXPECT_EQ compares and prints a whole group.
// Triangle order and corner order both count: {0, 1, 2} does not match {1, 2, 0}.
std::vector<std::vector<std::uint32_t>> corners(const TriangleGroup& group)
{
    std::vector<std::vector<std::uint32_t>> result;
    for (std::uint32_t t = 0; t < group.triangleCount; ++t) {
        const auto& vertex = group.triangles[t].vertex;
        result.push_back({vertex[0], vertex[1], vertex[2]});
    }
    return result;
}

// Suits only triangles that lie in a plane of constant z, since x and y must be zero; they are
// checked while z is collected. Negative zero passes too, because it compares equal to 0.0f.
std::vector<float> normalZ(const TriangleGroup& group)
{
    std::vector<float> result;
    for (std::uint32_t t = 0; t < group.triangleCount; ++t) {
        EXPECT_EQ(group.triangles[t].normal[0], 0.0f);
        EXPECT_EQ(group.triangles[t].normal[1], 0.0f);
        result.push_back(group.triangles[t].normal[2]);
    }
    return result;
}

// Shared by the refusal tests and the construction test, so a refused load must leave the same
// null arrays and empty lists as a new object.
void expectEmpty(const Object3D& object)
{
    EXPECT_EQ(object.vertexCount, 0);
    EXPECT_EQ(object.baseVertices, nullptr);
    EXPECT_EQ(object.currentVertices, nullptr);
    EXPECT_TRUE(object.groups.empty());
    EXPECT_TRUE(object.materials.empty());
    EXPECT_TRUE(object.texCoordSets.empty());
}

// A unit square in an opaque material, then in a translucent one: a clockwise triangle with
// relative indices and no texture coordinates, a triangle whose first two corners take texture
// coordinates other than the square gave them, and a degenerate one. Vertex 5 is used by no face.
const char* squareObj = R"(# two materials over a unit square
mtllib square.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 2 2 2
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl red
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl glass
f -5//1 -2//1 -3//1
f 1/3 2/3 3/3
f 1 2 1
)";

// The glass has no Ka and red has no d, so the test also sees the default ambient and the default
// alpha in a file that is otherwise complete.
const char* squareMtl = R"(newmtl red
Ka 0.2 0 0
Kd 1 0 0
newmtl glass
Kd 0 0 1
d 0.5
)";

TEST(ObjReader, FillsEveryFieldTheRendererReads)
{
    TempFolder folder;
    folder.write("square.mtl", squareMtl);
    MeshObject object;
    // The library is already in the folder at this point, because loading the OBJ reads it through
    // the mtllib line.
    const LoadResult result = loadCapturing(object, folder.write("square.obj", squareObj));
    ASSERT_TRUE(result.loaded) << result.console;
    EXPECT_EQ(result.console, "");

    // The file's five positions, then copies of positions 1 and 2 for their second texture
    // coordinate; both arrays alike and apart.
    ASSERT_EQ(object.vertexCount, 7);
    // If both pointers named one array, the memcmp below would pass without proving anything.
    ASSERT_NE(object.baseVertices, object.currentVertices);
    EXPECT_EQ(std::memcmp(object.baseVertices, object.currentVertices, 7 * sizeof(Vertex)), 0);
    expectVertex(object.currentVertices[2], 1, 1, 0);
    expectVertex(object.currentVertices[4], 2, 2, 2);
    // Copies go after the file's own positions, so indices 0 to 4 still match the file's order and
    // an unused vertex keeps its place.
    expectVertex(object.currentVertices[5], 0, 0, 0);
    expectVertex(object.currentVertices[6], 1, 0, 0);

    ASSERT_EQ(object.groups.size(), 2u);
    // The four-cornered face is split as a fan around its first corner: 1 2 3 4 becomes 0 1 2 and
    // 0 2 3.
    EXPECT_EQ(corners(object.groups[0]), (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}, {0, 2, 3}}));
    // Relative indices count back from the five vertices read so far: -5 is 0, -2 is 3 and -3 is
    // 2. In the next face corners 1/3 and 2/3 need the copies 5 and 6, while 3/3 repeats the
    // square's pairing and stays 2.
    EXPECT_EQ(corners(object.groups[1]), (std::vector<std::vector<std::uint32_t>>{{0, 3, 2}, {5, 6, 2}, {0, 1, 0}}));
    EXPECT_EQ(normalZ(object.groups[0]), (std::vector<float>{1, 1}));
    // Normals follow the winding, not the file's vn: the first triangle names the normal (0, 0, 1)
    // yet gets -1, as it runs clockwise. A triangle without area has no direction of its own and
    // gets (0, 0, 1).
    EXPECT_EQ(normalZ(object.groups[1]), (std::vector<float>{-1, 1, 1}));  // the last: degenerate

    ASSERT_EQ(object.materials.size(), 2u);
    // Materials are looked up through the groups, so the test does not depend on their order in
    // the list.
    const Material& red = object.materials[object.groups[0].material];
    const Material& glass = object.materials[object.groups[1].material];
    EXPECT_EQ(std::vector<int>(red.ambient, red.ambient + 3), (std::vector<int>{51, 0, 0}));
    EXPECT_EQ(std::vector<int>(red.diffuse, red.diffuse + 3), (std::vector<int>{255, 0, 0}));
    // An alpha of 0 marks an opaque material, not an invisible one.
    EXPECT_EQ(red.alpha, 0);
    EXPECT_EQ(std::vector<int>(glass.ambient, glass.ambient + 3), (std::vector<int>{51, 51, 51}));
    EXPECT_EQ(std::vector<int>(glass.diffuse, glass.diffuse + 3), (std::vector<int>{0, 0, 255}));
    // 0.5 × 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(glass.alpha, 128);

    ASSERT_LT(red.texCoordSet, object.texCoordSets.size());
    const float* uv = object.texCoordSets[red.texCoordSet].uv;
    // Seven vertices with two floats each make 14. Vertex 4, which no face uses, gets 0, 0; the
    // copies 5 and 6 both hold the third vt, 1, 1.
    EXPECT_EQ(std::vector<float>(uv, uv + 14), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1}));
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct MaterialCase {
    const char* name;
    const char* lines;  // after "newmtl m"
    std::vector<int> ambient;
    std::vector<int> diffuse;
    int alpha;
};

class MaterialValues : public testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialValues, BecomeBytes)
{
    const MaterialCase& c = GetParam();
    TempFolder folder;
    folder.write("m.mtl", std::string("newmtl m\n") + c.lines + "\n");
    MeshObject object;
    const LoadResult result =
        loadCapturing(object, folder.write("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n"));
    ASSERT_TRUE(result.loaded) << result.console;
    // Fatal, because the lines below read element 0.
    ASSERT_EQ(object.materials.size(), 1u);
    const Material& m = object.materials[0];
    EXPECT_EQ(std::vector<int>(m.ambient, m.ambient + 3), c.ambient);
    EXPECT_EQ(std::vector<int>(m.diffuse, m.diffuse + 3), c.diffuse);
    EXPECT_EQ(m.alpha, c.alpha);
}

// Values are clamped to 0..1, scaled by 255 and rounded: 0.25 gives 63.75, so 64, and 2 and -1
// give 255 and 0. A dissolve of 0.001 would round to 0, which means opaque, so it is raised to 1.
// Tr 0.25 is a dissolve of 0.75, or 191.25, so 191.
INSTANTIATE_TEST_SUITE_P(
    ObjReader, MaterialValues,
    testing::Values(MaterialCase{"Defaults", "", {51, 51, 51}, {204, 204, 204}, 0},
                    MaterialCase{"OneValueIsGrey", "Ka 0.25\nKd 0.5", {64, 64, 64}, {128, 128, 128}, 0},
                    MaterialCase{"ClampedToTheRange", "Kd 2 -1 +0.25", {51, 51, 51}, {255, 0, 64}, 0},
                    MaterialCase{"DissolveOneIsOpaque", "d 1", {51, 51, 51}, {204, 204, 204}, 0},
                    MaterialCase{"DissolveNearZeroStaysTranslucent", "d 0.001", {51, 51, 51}, {204, 204, 204}, 1},
                    MaterialCase{"HaloDissolve", "d -halo 0.5", {51, 51, 51}, {204, 204, 204}, 128},
                    MaterialCase{"TransparencyIsOneMinusDissolve", "Tr 0.25", {51, 51, 51}, {204, 204, 204}, 191}),
    [](const testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

// The text with each "FILE" replaced by the folder's path.
std::string inFolder(std::string text, const TempFolder& folder)
{
    // The search starts again from the beginning after each replacement, so the folder's path must
    // not contain "FILE" itself, or the loop would not end.
    for (std::size_t at; (at = text.find("FILE")) != std::string::npos;)
        text.replace(at, 4, folder.path());
    return text;
}

// The names after mtllib: spaces separate them, a backslash before a space keeps it in the name.
struct LibraryNameCase {
    const char* name;
    const char* mtllib;
    bool found;           // the faces take the library's red material
    const char* console;  // a part of the console, "FILE" standing for the folder; empty: no line
};

class LibraryNames : public testing::TestWithParam<LibraryNameCase> {};

TEST_P(LibraryNames, FindTheLibraryWhoseNameHasSpaces)
{
    const LibraryNameCase& c = GetParam();
    TempFolder folder;
    folder.write("my lib.mtl", "newmtl red\nKd 1 0 0\n");
    MeshObject object;
    const LoadResult result = loadCapturing(
        object, folder.write("a.obj", std::string(c.mtllib) + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n"));
    // Loading succeeds in each case, found or not: a library that can't be opened costs the
    // material, not the object.
    ASSERT_TRUE(result.loaded) << result.console;
    ASSERT_EQ(object.materials.size(), 1u);
    EXPECT_EQ(object.materials[0].diffuse[0], c.found ? 255 : objReader::defaultDiffuse);
    const std::string expected = inFolder(c.console, folder);
    // An empty expectation needs its own exact check, since find("") succeeds on any text and
    // would let unwanted lines through.
    if (expected.empty()) {
        EXPECT_EQ(result.console, "");
    } else {
        EXPECT_NE(result.console.find(expected), std::string::npos) << result.console;
    }
}

INSTANTIATE_TEST_SUITE_P(ObjReader, LibraryNames,
                         testing::Values(LibraryNameCase{"EscapedSpace", "mtllib my\\ lib.mtl", true, ""},
                                         LibraryNameCase{"EscapedAfterAnother", "mtllib none.mtl my\\ lib.mtl", true,
                                                         "couldn't open material library FILE/none.mtl"},
                                         LibraryNameCase{"PlainSpaceSeparates", "mtllib my lib.mtl", false,
                                                         "couldn't open material library FILE/my,"}),
                         [](const testing::TestParamInfo<LibraryNameCase>& info) {
                             return std::string(info.param.name);
                         });

struct DamageCase {
    const char* name;
    const char* obj;  // nullptr: no OBJ file at all
    const char* mtl;  // nullptr: no MTL file
    // True where the reader only reports the damage and carries on with the default material.
    bool loads;
    const char* console;  // a part of the console line; "FILE" stands for the folder
};

class DamagedFiles : public testing::TestWithParam<DamageCase> {};

const char* const triangleLines = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

TEST_P(DamagedFiles, AreRefusedOrFallBack)
{
    const DamageCase& c = GetParam();
    TempFolder folder;
    // A valid object first, so that a refusal has something to empty.
    MeshObject object;
    // Fatal, because without a filled object the check for emptiness after a refusal would prove
    // nothing.
    ASSERT_TRUE(loadCapturing(object, folder.write("good.obj", std::string(triangleLines) + "f 1 2 3\n")).loaded);
    if (c.mtl) folder.write("lib.mtl", c.mtl);
    // With no OBJ text the path names a file that was never written, which makes the open fail.
    const std::string path = c.obj ? folder.write("bad.obj", c.obj) : folder.path() + "/absent.obj";

    const LoadResult result = loadCapturing(object, path);
    EXPECT_EQ(result.loaded, c.loads);
    EXPECT_NE(result.console.find(inFolder(c.console, folder)), std::string::npos) << result.console;
    if (c.loads) {
        // One material even when the library defines another: in the unknown material case "a" is
        // red, but no face uses it, so only the default is left.
        ASSERT_EQ(object.materials.size(), 1u);
        EXPECT_EQ(object.materials[0].ambient[0], objReader::defaultAmbient);
        EXPECT_EQ(object.materials[0].diffuse[0], objReader::defaultDiffuse);
        EXPECT_EQ(object.materials[0].alpha, 0);
    } else {
        expectEmpty(object);
    }
}

// The number after the file name is the line of the fault, and the quoted text is the faulty part
// alone: for the corner 3/2 only "2". With three vertices -4 would be index -1, hence out of
// range. Indices are checked as each face is read, so a vertex declared on a later line does not
// count.
INSTANTIATE_TEST_SUITE_P(
    ObjReader, DamagedFiles,
    testing::Values(
        DamageCase{"MissingFile", nullptr, nullptr, false, "(obj) couldn't open FILE/absent.obj, not loaded"},
        DamageCase{"IndexPastTheVertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", nullptr, false,
                   "(obj) FILE/bad.obj:4: index out of range \"4\", not loaded"},
        DamageCase{"IndexZero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", nullptr, false,
                   "bad.obj:4: index out of range \"0\""},
        DamageCase{"NegativeIndexBeforeTheFirstVertex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", nullptr, false,
                   "bad.obj:4: index out of range \"-4\""},
        DamageCase{"IndexOfAVertexNotYetDeclared", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", nullptr, false,
                   "bad.obj:3: index out of range \"3\""},
        DamageCase{"TexCoordIndexOutOfRange", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/2\n", nullptr, false,
                   "bad.obj:5: index out of range \"2\""},
        DamageCase{"NormalIndexOutOfRange", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", nullptr, false,
                   "bad.obj:4: index out of range \"1\""},
        DamageCase{"IndexTooLargeForAnyInteger", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999\n", nullptr,
                   false, "bad.obj:4: bad index \"99999999999999999999\""},
        DamageCase{"BadCorner", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n", nullptr, false,
                   "bad.obj:4: bad face corner \"1/1/1/1\""},
        DamageCase{"FaceOfTwoCorners", "v 0 0 0\nv 1 0 0\nf 1 2\n", nullptr, false,
                   "bad.obj:3: face with fewer than 3 corners"},
        DamageCase{"BadNumber", "v 0 0 0\nv 1 x 0\n", nullptr, false, "bad.obj:2: bad number \"x\""},
        DamageCase{"NumberWithTrailingText", "v 0 0 0\nv 1 0 1.5e\n", nullptr, false, "bad.obj:2: bad number \"1.5e\""},
        DamageCase{"NumberNotFinite", "v 0 0 inf\n", nullptr, false, "bad.obj:1: bad number \"inf\""},
        DamageCase{"TooFewCoordinates", "v 0 0\n", nullptr, false, "bad.obj:1: wrong number of values"},
        DamageCase{"BadNumberInTheLibrary", "mtllib lib.mtl\nv 0 0 0\n", "newmtl a\nKd 1 zero 0\n", false,
                   "(obj) FILE/lib.mtl:2: bad number \"zero\", not loaded"},
        DamageCase{"MissingLibrary", "mtllib none.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n", nullptr, true,
                   "(obj) FILE/bad.obj:1: couldn't open material library FILE/none.mtl"},
        DamageCase{"UnknownMaterial", "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl nothere\nf 1 2 3\n",
                   "newmtl a\nKd 1 0 0\n", true,
                   "(obj) FILE/bad.obj:5: unknown material nothere, using the default material"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Files within the size limit that would still make too much: each is refused at the line that
// crosses the limit, before the memory is taken.
TEST(ObjReader, RefusesFilesOverTheCountLimits)
{
    std::string manyVertices;
    // One line more than the limit allows, so the last line is the one refused.
    for (std::size_t i = 0; i <= objReader::maxVertices; ++i)
        manyVertices += "v 0 0 0\n";
    // Two faces of half the triangle limit and one more triangle each.
    std::string halfFace = "f";
    for (std::size_t i = 0; i < objReader::maxTriangles / 2 + 3; ++i)
        halfFace += " 1";
    std::string longLine = "f";
    // This single face would also exceed the triangle limit, but the expected message shows that
    // the count of values on the line is checked first.
    for (std::size_t i = 0; i < objReader::maxTriangles + 3; ++i)
        longLine += " 1";
    const struct {
        std::string obj;
        std::string console;
    } cases[] = {
        {manyVertices, "bad.obj:" + std::to_string(objReader::maxVertices + 1) + ": too many vertices"},
        {std::string(triangleLines) + halfFace + "\n" + halfFace + "\n", "bad.obj:5: too many triangles"},
        {std::string(triangleLines) + longLine + "\n", "bad.obj:4: too many values on one line"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        // Adds the expected message to any failure in this pass, including those inside
        // expectEmpty, which would not show which case was running.
        SCOPED_TRACE(c.console);
        MeshObject object;
        const LoadResult result = loadCapturing(object, folder.write("bad.obj", c.obj));
        EXPECT_FALSE(result.loaded);
        EXPECT_NE(result.console.find(c.console), std::string::npos) << result.console;
        expectEmpty(object);
    }
}

TEST(MeshObject, StartsEmptyWithItsDefaults)
{
    MeshObject object;
    EXPECT_STREQ(object.name, "object");
    // Fatal, because the next line writes through the pointer.
    ASSERT_NE(object.workBuffer, nullptr);
    object.workBuffer[79999] = 1;  // all 80000 bytes are there (the sanitizer build checks)
    expectEmpty(object);
    EXPECT_EQ(std::vector<float>(object.position, object.position + 3), (std::vector<float>{0, 0, 0}));
    // A scale of one leaves the size unchanged; zero would flatten the object.
    EXPECT_EQ(std::vector<float>(object.scale, object.scale + 3), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(std::vector<float>(object.rotation, object.rotation + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(object.renderMode, RenderMode::Textured);
}

}  // namespace

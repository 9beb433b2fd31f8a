// The renderer on a real OpenGL context (Mesa under a virtual X server), with objects filled by
// the OBJ reader: what each pass draws, which groups take texture coordinates, that every pass
// draws currentVertices, the transform and its order, and the state left behind.
//
// The projection maps one unit to one pixel of the 64 × 64 frame, so a coordinate c + 0.5 is
// the centre of pixel c.
#include "demosystem/object3d/objReader.h"
#include "tests/object3d/objTestFiles.h"
#include "tests/support/glTestContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace demosystem;

namespace {

constexpr int frameSize = 64;

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Renderer : public testing::Test {
protected:
    // One context for the whole program: a second one after the first was torn down does not
    // come up.
    static const GLTestContext& context()
    {
        static const GLTestContext shared(frameSize, frameSize);
        return shared;
    }

    // A known caller state: nothing enabled, fill mode, white, one unit per pixel.
    void SetUp() override
    {
        ASSERT_TRUE(context().ready()) << "no OpenGL context (run under xvfb-run)";
        glViewport(0, 0, frameSize, frameSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, frameSize, 0, frameSize, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum flag :
             {GL_LIGHTING, GL_LIGHT0, GL_BLEND, GL_TEXTURE_2D, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_CULL_FACE})
            glDisable(flag);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBlendFunc(GL_ONE, GL_ZERO);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glPointSize(1);
        glColor4ub(255, 255, 255, 255);
        glTexCoord2f(0, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (texture) glDeleteTextures(1, &texture);
    }

    void load(const std::string& obj, const std::string& mtl = "")
    {
        if (!mtl.empty()) folder.write("test.mtl", mtl);
        const LoadResult result = loadCapturing(object, folder.write("test.obj", obj));
        ASSERT_TRUE(result.loaded) << result.console;
    }

    void render(RenderMode mode)
    {
        object.renderMode = mode;
        object.Render();
        glFinish();
    }

    static Rgb pixel(int x, int y)
    {
        unsigned char rgba[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static bool near(const Rgb& a, const Rgb& b)
    {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    }

    static bool lit(const Rgb& c) { return c.r + c.g + c.b > 0; }

    // Lit pixels in the whole frame, and the centre of them in frame units.
    static int litPixels(float* centreX = nullptr, float* centreY = nullptr)
    {
        static unsigned char frame[frameSize * frameSize * 4];
        glReadPixels(0, 0, frameSize, frameSize, GL_RGBA, GL_UNSIGNED_BYTE, frame);
        int count = 0;
        float sumX = 0, sumY = 0;
        for (int y = 0; y < frameSize; ++y) {
            for (int x = 0; x < frameSize; ++x) {
                const unsigned char* p = frame + 4 * (y * frameSize + x);
                if (p[0] + p[1] + p[2] == 0) continue;
                ++count;
                sumX += x + 0.5f;
                sumY += y + 0.5f;
            }
        }
        if (centreX && count) *centreX = sumX / count;
        if (centreY && count) *centreY = sumY / count;
        return count;
    }

    // A 2 × 1 texture: white on the left (u < 0.5), green on the right.
    void bindTwoTexelTexture()
    {
        const unsigned char texels[] = {255, 255, 255, 255, 0, 255, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    TempFolder folder;
    MeshObject object;
    GLuint texture = 0;
};

// The left half of the frame faces the viewer, the right half faces away; one material.
const char* facingHalves = R"(mtllib test.mtl
v 0 0 0
v 32 0 0
v 32 64 0
v 0 64 0
v 64 0 0
v 64 64 0
usemtl m
f 1 2 3 4
f 2 6 5
f 2 3 6
)";

struct LitCase {
    const char* name;
    RenderMode mode;
    const char* dissolve;
    Rgb facing;
    Rgb away;
};

class LitPasses : public Renderer, public testing::WithParamInterface<LitCase> {};

// Under a white light along the view axis, a face that looks at it shows ambient + diffuse and
// one that looks away only the ambient colour: both colours and the normal of each triangle
// reach OpenGL. A translucent material is blended over the black frame by its alpha.
TEST_P(LitPasses, ColourTrianglesByMaterialAndNormal)
{
    const LitCase& c = GetParam();
    load(facingHalves, std::string("newmtl m\nKa 0.25 0 0\nKd 0 0.5 0\n") + c.dissolve + "\n");
    bindTwoTexelTexture();
    glTexCoord2f(0.25f, 0.5f);  // white, for the textured pass
    const GLfloat direction[] = {0, 0, 1, 0}, white[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    render(c.mode);
    glDisable(GL_LIGHT0);
    EXPECT_PRED2(near, pixel(16, 32), c.facing);
    EXPECT_PRED2(near, pixel(48, 32), c.away);
}

INSTANTIATE_TEST_SUITE_P(Renderer, LitPasses,
                         testing::Values(LitCase{"Textured", RenderMode::Textured, "", {64, 128, 0}, {64, 0, 0}},
                                         LitCase{"Solid", RenderMode::Solid, "", {64, 128, 0}, {64, 0, 0}},
                                         LitCase{
                                             "SolidTranslucent", RenderMode::Solid, "d 0.5", {32, 64, 0}, {32, 0, 0}}),
                         [](const testing::TestParamInfo<LitCase>& info) { return std::string(info.param.name); });

// A translucent group on the left, an opaque one on the right, both mapped to the white texel.
const char* glassAndStone = R"(mtllib test.mtl
v 0 0 0
v 32 0 0
v 32 64 0
v 0 64 0
v 32 0 0
v 64 0 0
v 64 64 0
v 32 64 0
vt 0.25 0.5
usemtl glass
f 1/1 2/1 3/1 4/1
usemtl stone
f 5/1 6/1 7/1 8/1
)";

const char* glassAndStoneMtl = "newmtl glass\nKd 1 1 1\nd 0.5\nnewmtl stone\nKd 1 1 1\n";

struct TexCoordCase {
    const char* name;
    RenderMode mode;
    Rgb opaque;
};

class TexCoords : public Renderer, public testing::WithParamInterface<TexCoordCase> {};

// The caller's texture coordinate picks the green texel; only an opaque group in the textured
// pass replaces it with its own (white).
TEST_P(TexCoords, GoOnlyToOpaqueGroupsInTheTexturedPass)
{
    load(glassAndStone, glassAndStoneMtl);
    bindTwoTexelTexture();
    glEnable(GL_TEXTURE_2D);  // for the solid pass, which inherits it
    glTexCoord2f(0.75f, 0.5f);

    render(GetParam().mode);
    EXPECT_PRED2(near, pixel(16, 32), (Rgb{0, 128, 0}));
    EXPECT_PRED2(near, pixel(48, 32), GetParam().opaque);
}

INSTANTIATE_TEST_SUITE_P(Renderer, TexCoords,
                         testing::Values(TexCoordCase{"Textured", RenderMode::Textured, {255, 255, 255}},
                                         TexCoordCase{"Solid", RenderMode::Solid, {0, 255, 0}}),
                         [](const testing::TestParamInfo<TexCoordCase>& info) { return std::string(info.param.name); });

// A triangle over most of the frame, its edges on pixel centres, and a vertex no face uses.
const char* bigTriangle = R"(v 8.5 8.5 0
v 56.5 8.5 0
v 8.5 56.5 0
v 48 48 0
f 1 2 3
)";

// Lighting is on in the caller, so only an unlit outline comes out in the current colour.
TEST_F(Renderer, WireframeOutlinesEveryTriangleInTheCurrentColour)
{
    load(bigTriangle);
    glEnable(GL_LIGHTING);
    glColor3ub(0, 0, 255);

    render(RenderMode::Wireframe);
    EXPECT_PRED2(near, pixel(32, 8), (Rgb{0, 0, 255}));
    EXPECT_PRED2(near, pixel(8, 32), (Rgb{0, 0, 255}));
    EXPECT_PRED2(near, pixel(20, 20), (Rgb{0, 0, 0}));
}

TEST_F(Renderer, PointsShowEveryVertexTwoPixelsWide)
{
    load(bigTriangle);
    glEnable(GL_LIGHTING);
    glColor3ub(0, 0, 255);

    render(RenderMode::Points);
    EXPECT_EQ(litPixels(), 4 * 2 * 2);
    EXPECT_PRED2(near, pixel(47, 47), (Rgb{0, 0, 255}));
    EXPECT_PRED2(near, pixel(48, 48), (Rgb{0, 0, 255}));
}

struct MoveCase {
    const char* name;
    RenderMode mode;
    int probeX, probeY;  // a pixel the pass covers before the move
};

class CurrentVertices : public Renderer, public testing::WithParamInterface<MoveCase> {};

// An animator moves the current vertices by (32, 32); the base vertices stay.
TEST_P(CurrentVertices, AreWhatEveryPassDraws)
{
    const MoveCase& c = GetParam();
    load("v 4.5 4.5 0\nv 28.5 4.5 0\nv 4.5 28.5 0\nf 1 2 3\n");
    for (int i = 0; i < object.vertexCount; ++i) {
        object.currentVertices[i].x += 32;
        object.currentVertices[i].y += 32;
    }

    render(c.mode);
    EXPECT_TRUE(lit(pixel(c.probeX + 32, c.probeY + 32)));
    EXPECT_FALSE(lit(pixel(c.probeX, c.probeY)));
}

INSTANTIATE_TEST_SUITE_P(Renderer, CurrentVertices,
                         testing::Values(MoveCase{"Textured", RenderMode::Textured, 10, 10},
                                         MoveCase{"Solid", RenderMode::Solid, 10, 10},
                                         MoveCase{"Wireframe", RenderMode::Wireframe, 16, 4},
                                         MoveCase{"Points", RenderMode::Points, 4, 4}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(Renderer, RenderAtStoresPositionScaleAndAnglesYBeforeX)
{
    object.renderMode = RenderMode::None;
    object.RenderAt(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(std::vector<float>(object.position, object.position + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(object.scale, object.scale + 3), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(std::vector<float>(object.rotation, object.rotation + 3), (std::vector<float>{8, 7, 9}));
}

struct TransformCase {
    const char* name;
    float scaleX, angleY, angleX, angleZ;
};

class TransformOrder : public Renderer, public testing::WithParamInterface<TransformCase> {};

// The vertex (8, 0, 0) is turned about Z, then Y, then X, then scaled and moved to (32, 32):
// each row lands on (32, 40) only in that order (about Y alone it would face the viewer's axis
// at (32, 32); scaled before turning, at (32, 48)).
TEST_P(TransformOrder, TurnsAboutZThenYThenXThenScalesThenMoves)
{
    const TransformCase& c = GetParam();
    load("v 8 0 0\n");
    object.renderMode = RenderMode::Points;
    object.RenderAt(32, 32, 0, c.scaleX, 1, 1, c.angleY, c.angleX, c.angleZ);
    float x = 0, y = 0;
    ASSERT_EQ(litPixels(&x, &y), 4);
    EXPECT_NEAR(x, 32, 0.01);
    EXPECT_NEAR(y, 40, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Renderer, TransformOrder,
                         testing::Values(TransformCase{"ZThenScale", 2, 0, 0, 90},
                                         TransformCase{"YThenX", 1, 90, 90, 0}, TransformCase{"ZThenY", 1, 90, 0, 90}),
                         [](const testing::TestParamInfo<TransformCase>& info) {
                             return std::string(info.param.name);
                         });

struct CallerState {
    const char* name;
    bool enabled;                // lighting, blending, texturing and colour material
    GLenum frontMode, backMode;  // polygon modes
};

class StateAfterRender : public Renderer, public testing::WithParamInterface<CallerState> {};

// All four passes over a translucent and an opaque group, through RenderAt with a transform.
TEST_P(StateAfterRender, IsTheCallersButForBlendFunctionColourMaterialAndPointSize)
{
    const CallerState& c = GetParam();
    load(glassAndStone, glassAndStoneMtl);
    const GLenum flags[] = {GL_LIGHTING, GL_BLEND, GL_TEXTURE_2D, GL_COLOR_MATERIAL};
    for (GLenum flag : flags)
        c.enabled ? glEnable(flag) : glDisable(flag);
    glPolygonMode(GL_FRONT, c.frontMode);
    glPolygonMode(GL_BACK, c.backMode);
    glColor4ub(10, 20, 30, 40);
    glTranslatef(1, 2, 3);
    GLfloat matrixBefore[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);

    object.renderMode = RenderMode::Textured | RenderMode::Solid | RenderMode::Wireframe | RenderMode::Points;
    object.RenderAt(5, 6, 7, 2, 2, 2, 30, 40, 50);

    for (GLenum flag : flags)
        EXPECT_EQ(glIsEnabled(flag), c.enabled ? GL_TRUE : GL_FALSE) << std::hex << flag;
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], static_cast<GLint>(c.frontMode));
    EXPECT_EQ(polygonMode[1], static_cast<GLint>(c.backMode));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 10 / 255.0, 1e-3);
    EXPECT_NEAR(colour[3], 40 / 255.0, 1e-3);
    GLfloat matrixAfter[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    EXPECT_EQ(std::vector<float>(matrixAfter, matrixAfter + 16), std::vector<float>(matrixBefore, matrixBefore + 16));

    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(value, GL_FRONT);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(value, GL_DIFFUSE);
    GLfloat pointSize = 0;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_EQ(pointSize, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Renderer, StateAfterRender,
                         testing::Values(CallerState{"AllOff", false, GL_FILL, GL_FILL},
                                         CallerState{"AllOn", true, GL_POINT, GL_LINE}),
                         [](const testing::TestParamInfo<CallerState>& info) { return std::string(info.param.name); });

// A new MeshObject holds nothing: every pass runs, none draws, and no OpenGL error comes of the
// empty batches.
TEST_F(Renderer, EmptyObjectDrawsNothing)
{
    render(RenderMode::Textured | RenderMode::Solid | RenderMode::Wireframe | RenderMode::Points);
    EXPECT_EQ(litPixels(), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace

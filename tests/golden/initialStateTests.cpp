// The OpenGL state that the demo system's set-up and the production's start-up leave, read back
// with glGet* and compared with the values they are meant to set: the projection, the viewport,
// the clear values, the depth function, the hints, the lights and the blend function, and the
// layers' texture parameters after the first frame. A wrong value here (a far plane, a hint, a
// light behind the viewer) often changes no pixel of the pictures the tests look at.
//
// The demo system runs as the entry point builds it, windowed, with the production's two
// callbacks wrapped so that the state is read right after each.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/events.h"
#include "platform/seam.h"
#include "productions/kelvador/production.h"

using namespace demosystem;

namespace {

using Values = std::vector<double>;

struct StateRow {
    const char* name;
    std::function<Values()> read;
    Values expected;
};

Values getDoubles(GLenum what, unsigned count)
{
    Values values(16);
    glGetDoublev(what, values.data());
    values.resize(count);
    return values;
}

Values areEnabled(std::initializer_list<GLenum> capabilities)
{
    Values values;
    for (GLenum capability : capabilities)
        values.push_back(glIsEnabled(capability) ? 1 : 0);
    return values;
}

Values lightValue(GLenum light, GLenum parameter)
{
    GLfloat value[4] = {};
    glGetLightfv(light, parameter, value);
    return {value[0], value[1], value[2], value[3]};
}

// Column-major, as glGet returns it: a perspective of `fieldOfView` degrees from first principles.
Values perspective(double fieldOfView, double aspect, double near, double far)
{
    const double f = 1 / std::tan(fieldOfView * M_PI / 360);
    return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), -1, 0, 0, 2 * far * near / (near - far),
            0};
}

const Values identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// clang-format off
const std::vector<StateRow> afterStartUp = {
    {"viewport",              [] { return getDoubles(GL_VIEWPORT, 4); },                   {0, 0, 640, 480}},
    {"projection matrix",     [] { return getDoubles(GL_PROJECTION_MATRIX, 16); },         perspective(50, 640.0 / 480, 0.5, 1000)},
    {"modelview matrix",      [] { return getDoubles(GL_MODELVIEW_MATRIX, 16); },          identity},
    {"matrix mode",           [] { return getDoubles(GL_MATRIX_MODE, 1); },                {GL_MODELVIEW}},
    {"clear colour",          [] { return getDoubles(GL_COLOR_CLEAR_VALUE, 4); },          {0, 0, 0, 1}},
    {"clear depth",           [] { return getDoubles(GL_DEPTH_CLEAR_VALUE, 1); },          {1}},
    {"depth test",            [] { return areEnabled({GL_DEPTH_TEST}); },                  {1}},
    {"depth function",        [] { return getDoubles(GL_DEPTH_FUNC, 1); },                 {GL_LEQUAL}},
    {"perspective hint",      [] { return getDoubles(GL_PERSPECTIVE_CORRECTION_HINT, 1); }, {GL_NICEST}},
    {"shade model",           [] { return getDoubles(GL_SHADE_MODEL, 1); },                {GL_SMOOTH}},
    {"light 0 ambient",       [] { return lightValue(GL_LIGHT0, GL_AMBIENT); },            {0.3, 0.3, 0.3, 1}},
    {"light 0 diffuse",       [] { return lightValue(GL_LIGHT0, GL_DIFFUSE); },            {1, 1, 1, 1}},
    {"light 0 position",      [] { return lightValue(GL_LIGHT0, GL_POSITION); },           {10, 10, 20, 1}},
    {"light 1 ambient",       [] { return lightValue(GL_LIGHT1, GL_AMBIENT); },            {0.3, 0.3, 0.3, 1}},
    {"light 1 diffuse",       [] { return lightValue(GL_LIGHT1, GL_DIFFUSE); },            {1, 1, 1, 1}},
    {"light 1 position",      [] { return lightValue(GL_LIGHT1, GL_POSITION); },           {10, 10, -20, 1}},
    {"lights 0, 1, lighting", [] { return areEnabled({GL_LIGHT0, GL_LIGHT1, GL_LIGHTING}); }, {1, 1, 1}},
    {"blending",              [] { return areEnabled({GL_BLEND}); },                       {1}},
    {"blend function",        [] { return Values{getDoubles(GL_BLEND_SRC, 1)[0], getDoubles(GL_BLEND_DST, 1)[0]}; },
                                                                                           {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR}},
};
// clang-format on

// The first frame fills layers 0 and 1 (the quad grid and the first title). A fresh context
// hands out texture names from 1 in order, and the layers' four are the production's first.
Values layerTexture(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint minFilter = 0, magFilter = 0, width = 0, height = 0, format = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return {double(minFilter), double(magFilter), double(width), double(height), double(format)};
}

// clang-format off
const std::vector<StateRow> afterFirstFrame = {
    // min filter, mag filter, width, height, internal format
    {"layer 0 texture", [] { return layerTexture(1); }, {GL_LINEAR, GL_LINEAR, 512, 512, GL_RGB}},
    {"layer 1 texture", [] { return layerTexture(2); }, {GL_LINEAR, GL_LINEAR, 512, 512, GL_RGB}},
};
// clang-format on

std::map<std::string, Values> readBack;

void readRows(const std::vector<StateRow>& rows)
{
    for (const auto& row : rows)
        readBack[row.name] = row.read();
}

void startUpThenRead(char* title)
{
    productionStartUp(title);
    readRows(afterStartUp);
}

void firstFrameThenRead(char* title)
{
    productionFrame(title);
    readRows(afterFirstFrame);
    platform::postQuitMessage(0);
}

class SetUpState : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A sound failure's box would wait for a click that never comes.
        platform::seam::recordMessageBoxes([](const char*, const char*, platform::MessageIcon) {});
        meshObject = new MeshObject;
        demoSystem = new DemoSystem(640, 480, 32, 16, 0, "demo", "");
        imageLoader = new ImageLoader;
        demoSystem->startUpCallback = startUpThenRead;
        demoSystem->frameCallback = firstFrameThenRead;
        result = demoSystem->run();
        platform::seam::reset();
    }

    static void expectRows(const std::vector<StateRow>& rows)
    {
        ASSERT_EQ(result, 0);
        for (const auto& row : rows) {
            const Values& actual = readBack[row.name];
            ASSERT_EQ(actual.size(), row.expected.size()) << row.name;
            for (std::size_t i = 0; i < actual.size(); ++i)
                EXPECT_NEAR(actual[i], row.expected[i], 1e-5 * std::max(1.0, std::abs(row.expected[i])))
                    << row.name << ", value " << i;
        }
    }

    static inline int result = -1;
};

TEST_F(SetUpState, AfterTheStartUpIsAsTheDemoSystemAndTheProductionSetIt) { expectRows(afterStartUp); }

TEST_F(SetUpState, AfterTheFirstFrameTheUsedLayersAre512SquareRgbWithLinearFilters) { expectRows(afterFirstFrame); }

}  // namespace

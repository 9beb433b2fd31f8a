// Shader programs on a real core profile (Mesa's): a broken shader's console line names its file
// and line and the production is told; in --dev a saved file is compiled again, a broken save
// keeps the last good program and puts its place in the overlay's line; the usual uniforms
// reach a pass drawn into a render target of a fraction of the frame; a debug context's messages
// are console lines.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "demosystem/gl/gl.h"
#include "demosystem/gl/program.h"
#include "demosystem/gl/renderTarget.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"
#include "tests/support/glTestContext.h"
#include "tests/support/tempFolder.h"

namespace demosystem::gl {
namespace {

constexpr unsigned frameWidth = 64, frameHeight = 48;

const char goodFragment[] = "out vec4 colour;\nin vec2 uv;\nvoid main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }\n";
// Line 3 uses a name nobody declared.
const char brokenFragment[] = "out vec4 colour;\nin vec2 uv;\nvoid main() { colour = vec4(nowhere); }\n";

class CoreProfile : public testing::Test {
protected:
    void SetUp() override
    {
        const ContextRequest request = coreProfile(3, 3);
        platform::requestContext({true, 3, 3, false});
        context = std::make_unique<GLTestContext>(frameWidth, frameHeight);
        ASSERT_TRUE(context->ready());
        ASSERT_TRUE(request.prepare(request));
    }
    void TearDown() override
    {
        context.reset();
        platform::requestContext({});
    }

    // A saved file is a later time on disk than the one before, which the clock of file times
    // tells apart only a few milliseconds on.
    void save(const std::string& name, const char* text)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        folder.write(name, text);
    }

    std::unique_ptr<GLTestContext> context;
    TempFolder folder;
};

TEST_F(CoreProfile, ABrokenShaderNamesItsFileAndLineAndFails)
{
    const std::string path = folder.write("broken.frag", brokenFragment);
    LogRecorder log;
    Program program;
    EXPECT_FALSE(program.load(nullptr, path.c_str()));
    EXPECT_EQ(program.name(), 0u);
    const std::string where = "(gl) " + path + ":3: error";
    EXPECT_NE(log.text().find(where), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("nowhere"), std::string::npos) << "the driver's message";
    EXPECT_EQ(program.error().rfind(path + ":3: error", 0), 0u) << program.error();
}

TEST_F(CoreProfile, ASavedShaderIsCompiledAgainAndABrokenSaveKeepsTheLastGoodProgram)
{
    const std::string path = folder.write("pass.frag", goodFragment);
    Program program;
    ASSERT_TRUE(program.load(nullptr, path.c_str()));
    const GLuint good = program.name();
    std::string problem;
    EXPECT_EQ(reloadChangedPrograms(problem), 0) << "nothing saved yet";

    save("pass.frag", brokenFragment);
    LogRecorder log;
    EXPECT_EQ(reloadChangedPrograms(problem), 1);
    EXPECT_EQ(program.name(), good) << "the last good program stays in use";
    EXPECT_TRUE(glIsProgram(good));
    EXPECT_NE(log.text().find(path + ":3: error"), std::string::npos) << log.text();
    std::string place = "SHADER ERROR " + path + ":3";
    for (char& c : place) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(problem, place);
    EXPECT_EQ(reloadChangedPrograms(problem), 0) << "a failure is compiled once, until saved again";
    EXPECT_EQ(problem, place) << "and shown while it lasts";

    save("pass.frag", goodFragment);
    EXPECT_EQ(reloadChangedPrograms(problem), 1);
    EXPECT_NE(program.name(), 0u);
    EXPECT_EQ(program.error(), "");
    EXPECT_EQ(problem, "");
}

TEST_F(CoreProfile, AnIncludedFileSavedCompilesItsProgramAgain)
{
    folder.write("colour.glsl", "vec4 tint() { return vec4(1.0); }\n");
    const std::string path = folder.write("pass.frag", "#include \"colour.glsl\"\nout vec4 colour;\nvoid main() { colour = tint(); }\n");
    Program program;
    ASSERT_TRUE(program.load(nullptr, path.c_str()));
    save("colour.glsl", "vec4 tint() { return missing; }\n");
    std::string problem;
    EXPECT_EQ(reloadChangedPrograms(problem), 1);
    EXPECT_EQ(program.error().rfind(folder.path() + "/colour.glsl:1: error", 0), 0u) << program.error();
}

TEST_F(CoreProfile, APassGetsTheUsualUniformsInATargetOfAFractionOfTheFrame)
{
    const std::string path = folder.write("uniforms.frag",
                                          "uniform float time;\nuniform int frame;\nuniform vec2 resolution;\n"
                                          "out vec4 colour;\n"
                                          "void main() { colour = vec4(time / 10.0, float(frame) / 1000.0,"
                                          " resolution / 255.0); }\n");
    Program program;
    ASSERT_TRUE(program.load(nullptr, path.c_str()));
    RenderTarget half({0.5f});
    drawPass({&program, {}, &half}, 5.0f);
    ASSERT_EQ(half.size().width, frameWidth / 2);
    ASSERT_EQ(half.size().height, frameHeight / 2);
    unsigned char rgba[4] = {};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_NEAR(rgba[0], 128, 1) << "time 5 s";
    EXPECT_NEAR(rgba[1], 0.3 * 255, 1) << "frame 300 at 60 frames a second";
    EXPECT_NEAR(rgba[2], frameWidth / 2, 1) << "the target's width";
    EXPECT_NEAR(rgba[3], frameHeight / 2, 1) << "the target's height";
}

// A chain's first frame: its later passes read the targets its earlier passes make in the same
// call, not the textures they had (none) when the chain was written down.
TEST_F(CoreProfile, AChainsFirstFrameReadsTheTargetsItsEarlierPassesMake)
{
    Program green, copy;
    ASSERT_TRUE(green.load(nullptr, folder.write("green.frag", goodFragment).c_str()));
    ASSERT_TRUE(copy.load(nullptr, folder.write("copy.frag", "uniform sampler2D picture;\nin vec2 uv;\nout vec4 colour;\n"
                                                              "void main() { colour = texture(picture, uv); }\n")
                                       .c_str()));
    RenderTarget target;
    drawChain({Pass{&green, {}, &target}, Pass{&copy, {{"picture", target}}, nullptr}}, 0);
    unsigned char rgba[4] = {};
    glReadPixels(frameWidth / 2, frameHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(int(rgba[0]), 0);
    EXPECT_EQ(int(rgba[1]), 255) << "the green the first pass drew";
}

// A program of a later context (a test's, a tool's) draws its passes as the first one did: nothing
// of the earlier context's is taken for its own.
TEST_F(CoreProfile, PassesDrawInALaterContextToo)
{
    const std::string path = folder.write("green.frag", goodFragment);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first context" : "a later one");
        if (round == 1) {
            context.reset();
            context = std::make_unique<GLTestContext>(frameWidth, frameHeight);
            const ContextRequest request = coreProfile(3, 3);
            ASSERT_TRUE(context->ready() && request.prepare(request));
        }
        Program green;
        ASSERT_TRUE(green.load(nullptr, path.c_str()));
        drawPass({&green, {}, nullptr}, 0);
        unsigned char rgba[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        EXPECT_EQ(int(rgba[1]), 255);
    }
}

// The debug context of --dev: the driver's messages are console lines, an error among them.
TEST(DebugContext, TheDriversMessagesAreConsoleLines)
{
    const ContextRequest request = coreProfile(3, 3, true);
    platform::requestContext({true, 3, 3, true});
    {
        GLTestContext context(frameWidth, frameHeight);
        ASSERT_TRUE(context.ready());
        LogRecorder log;
        ASSERT_TRUE(request.prepare(request));
        EXPECT_NE(log.text().find("(gl) debug context: OpenGL "), std::string::npos) << log.text();
        glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 1, GL_DEBUG_SEVERITY_NOTIFICATION, -1,
                             "a mark of the production's");
        glBindTexture(GL_TEXTURE_2D, 4242);  // a core profile binds only names it made
        EXPECT_NE(log.text().find("(gl) application, note: a mark of the production's\n"), std::string::npos)
            << log.text();
        EXPECT_NE(log.text().find("(gl) api, error: "), std::string::npos) << log.text();
    }
    platform::requestContext({});
}

}  // namespace
}  // namespace demosystem::gl

// A shader's source from its files: the version line first, includes in place with each file its
// own source string, and every way a set of files can be wrong named by file and line; the
// driver's messages, in the formats drivers write, told by file and line again.

#include <gtest/gtest.h>

#include <algorithm>

#include "gl/shaderSource.h"
#include "tests/support/tempFolder.h"

namespace demosystem::gl {
namespace {

TEST(ShaderSource, PutsIncludesInPlaceAndRemembersWhereEachLineCameFrom)
{
    TempFolder folder;
    const std::string main = folder.write("shaders/main.frag", "float a;\n#include \"lib/noise.glsl\"\nfloat b;\n");
    const std::string noise = folder.write("shaders/lib/noise.glsl", "float noise;\n  # include \"more.glsl\"\n");
    const std::string more = folder.write("shaders/lib/more.glsl", "float more;\r\n");

    const ShaderSource source = assembleShader(main, false);
    ASSERT_EQ(source.error, "");
    EXPECT_EQ(source.files, (std::vector<std::string>{main, noise, more}));
    EXPECT_EQ(source.text, "#version 330 core\nfloat a;\nfloat noise;\nfloat more;\nfloat b;\n");
    const std::vector<std::pair<int, int>> origins{{-1, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 3}};
    ASSERT_EQ(source.origins.size(), origins.size());
    for (std::size_t i = 0; i < origins.size(); ++i) {
        EXPECT_EQ(source.origins[i].file, origins[i].first) << "line " << i + 1;
        EXPECT_EQ(source.origins[i].line, origins[i].second) << "line " << i + 1;
    }
    const ShaderSource es = assembleShader(main, true);
    EXPECT_EQ(es.text.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    EXPECT_EQ(es.origins.size(), std::size_t(std::count(es.text.begin(), es.text.end(), '\n')));
}

TEST(ShaderSource, NamesTheFileAndLineOfWhatCannotBeAssembled)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;  // the first is the one assembled
        const char* error;  // after the folder
    };
    // clang-format off
    const Case cases[] = {
        {"a missing include", {{"a.frag", "x;\n#include \"gone.glsl\"\n"}}, "a.frag:2: cannot read "},
        {"an include naming no file", {{"a.frag", "#include <b.glsl>\n"}}, "a.frag:1: #include names no file"},
        {"a file that includes itself", {{"a.frag", "\n\n#include \"a.frag\"\n"}}, "a.frag:3: includes "},
        {"a cycle of two", {{"a.frag", "#include \"b.glsl\"\n"}, {"b.glsl", "\n#include \"a.frag\"\n"}}, "b.glsl:2: includes "},
        {"a version line of its own", {{"a.frag", "// sky\n#version 450\n"}}, "a.frag:2: has a #version line"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const auto& [name, text] : c.files)
            folder.write(name, text);
        const ShaderSource source = assembleShader(folder.path() + "/" + c.files.front().first, false);
        EXPECT_EQ(source.text, "");
        EXPECT_EQ(source.error.rfind(folder.path() + "/" + c.error, 0), 0u) << source.error;
    }
    TempFolder folder;
    EXPECT_EQ(assembleShader(folder.path() + "/none.frag", false).error, folder.path() + "/none.frag:0: cannot be read");
}

TEST(ShaderSource, PlacesTheDriversMessagesInTheirFiles)
{
    // Line 2 of the text is line 7 of sky.frag, line 3 is line 12 of noise.glsl.
    ShaderSource source;
    source.files = {"data/sky.frag", "data/noise.glsl"};
    source.origins = {{-1, 0}, {0, 7}, {1, 12}};
    struct Case {
        const char* driver;
        const char* line;
        const char* placed;
    };
    // clang-format off
    const Case cases[] = {
        {"Mesa", "0:3(5): error: `x' undeclared", "data/noise.glsl:12: error: `x' undeclared"},
        {"NVIDIA", "0(2) : error C1008: undefined variable \"x\"", "data/sky.frag:7: error C1008: undefined variable \"x\""},
        {"ANGLE and WebGL", "ERROR: 0:3: 'x' : undeclared identifier", "data/noise.glsl:12: error: 'x' : undeclared identifier"},
        {"a line past the text", "0:9(1): error: odd", "0:9(1): error: odd"},
        {"the framework's version line", "0:1(10): error: GLSL 3.30 is not supported", "0:1(10): error: GLSL 3.30 is not supported"},
        {"no place at all", "error: too many uniforms", "error: too many uniforms"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_EQ(placeMessages(std::string(c.line) + "\n\n", source), std::vector<std::string>{c.placed});
    }
}

}  // namespace
}  // namespace demosystem::gl

// The demo's command line, on the real program: each option and each of the demo system's old
// spellings give the settings they name; each bad option or value is named on standard error with
// the usage, exit code 2 and no window. DEMO_PRINT_SETTINGS makes the program print the settings it
// would open its window with and end, so a row takes milliseconds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/programRun.h"

namespace {

const std::string buildDir = std::getenv("DEMO_BUILD_DIR") ? std::getenv("DEMO_BUILD_DIR") : "build";

ProgramRun runDemo(const std::string& arguments, const std::string& environment = "DEMO_PRINT_SETTINGS=1")
{
    return runProgram("env " + environment + " " + buildDir + "/demo " + arguments + " </dev/null");
}

struct GoodRow {
    const char* arguments;
    const char* settings;
};

// clang-format off
const GoodRow goodRows[] = {
    {"",                          "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--windowed",                "640x480 colour 32 depth 16 fullscreen 0 setup 0 scale 1 sound 1 dev 0"},
    {"--windowed --fullscreen",   "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--size 1024x768",           "1024x768 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--size=333x222",            "333x222 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--colour-bits 16",          "640x480 colour 16 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--colour-bits 32",          "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--depth-bits 24",           "640x480 colour 32 depth 24 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--depth-bits 32",           "640x480 colour 32 depth 32 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"--setup",                   "640x480 colour 32 depth 16 fullscreen 1 setup 1 scale 1 sound 1 dev 0"},
    {"--scale 3",                 "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 3 sound 1 dev 0"},
    {"--scale 2.25",              "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 2.25 sound 1 dev 0"},
    {"--scale auto",              "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale auto sound 1 dev 0"},
    {"--no-sound",                "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 0 dev 0"},
    {"--dev",                     "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 1"},
    {"--dev --sync 192.168.1.5:1339", "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 1 sync 192.168.1.5:1339"},
    {"--dev --sync [::1]:65535",  "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 1 sync ::1:65535"},
    {"--dev --sync editor-2.local:1", "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 1 sync editor-2.local:1"},
    // The demo system's own spellings.
    {"-windowed",                 "640x480 colour 32 depth 16 fullscreen 0 setup 0 scale 1 sound 1 dev 0"},
    {"-windowed -fullscreen",     "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-z16",                      "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-z32",                      "640x480 colour 32 depth 32 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-16",                       "640x480 colour 16 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-32",                       "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-640x480",                  "640x480 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-800x600",                  "800x600 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-1024x768",                 "1024x768 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-1280x1024",                "1280x1024 colour 32 depth 16 fullscreen 1 setup 0 scale 1 sound 1 dev 0"},
    {"-16 -z32 -windowed -800x600 --scale 2 --no-sound",
                                  "800x600 colour 16 depth 32 fullscreen 0 setup 0 scale 2 sound 0 dev 0"},
};
// clang-format on

struct BadRow {
    const char* arguments;
    const char* named;  // what the line on standard error must name
};

// clang-format off
const BadRow badRows[] = {
    {"--size 800",          "--size"},
    {"--size 800x",         "--size"},
    {"--size x600",         "--size"},
    {"--size=-800x600",     "--size"},
    {"--size 800x600x2",    "--size"},
    {"--size 15x480",       "--size"},
    {"--size 640x5000",     "--size"},
    {"--size",              "--size"},
    {"--colour-bits 24",    "--colour-bits"},
    {"--colour-bits many",  "--colour-bits"},
    {"--depth-bits 8",      "--depth-bits"},
    {"--scale 0.5",         "--scale"},
    {"--scale 4.5",         "--scale"},
    {"--scale nan",         "--scale"},
    {"--scale sharp",       "--scale"},
    {"--scale",             "--scale"},
    {"--sync 127.0.0.1:1338", "--sync"},  // without --dev
    {"--dev --sync 127.0.0.1", "--sync"},
    {"--dev --sync :1338",  "--sync"},
    {"--dev --sync host:0", "--sync"},
    {"--dev --sync host:65536", "--sync"},
    {"--dev --sync host:13a8", "--sync"},
    {"--dev --sync ../x:1338", "--sync"},
    {"--dev --sync [::g]:1338", "--sync"},
    {"--frobnicate",        "--frobnicate"},
    {"-z24",                "-z24"},
    {"-window",             "-window"},
    {"-320x200",            "-320x200"},
    {"data",                "data"},
};
// clang-format on

}  // namespace

TEST(CommandLine, EachOptionAndOldSpellingGivesItsSettings)
{
    for (const GoodRow& row : goodRows) {
        const ProgramRun run = runDemo(row.arguments);
        EXPECT_EQ(run.exitCode, 0) << row.arguments;
        EXPECT_EQ(run.out, std::string(row.settings) + "\n") << row.arguments;
        EXPECT_EQ(run.err, "") << row.arguments;
    }
}

TEST(CommandLine, EachBadOptionOrValueIsNamedWithTheUsageAndExitCode2)
{
    for (const BadRow& row : badRows) {
        const ProgramRun run = runDemo(row.arguments);
        EXPECT_EQ(run.exitCode, 2) << row.arguments;
        EXPECT_EQ(run.out, "") << row.arguments << ": no settings, so no window";
        const auto firstLineEnd = run.err.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos) << row.arguments << ": " << run.err;
        const std::string first = run.err.substr(0, firstLineEnd), rest = run.err.substr(firstLineEnd + 1);
        EXPECT_EQ(first.rfind("demo: ", 0), 0u) << row.arguments << ": " << first;
        EXPECT_NE(first.find(row.named), std::string::npos) << row.arguments << ": " << first;
        EXPECT_EQ(rest.rfind("usage: demo ", 0), 0u) << row.arguments << ": " << rest;
        EXPECT_EQ(rest.find('\n'), rest.size() - 1) << row.arguments << ": the usage is one line";
    }
}

TEST(CommandLine, HelpAndVersionEndAtOnceOnStandardOutput)
{
    // Without the settings seam: they must end before any window whatever the environment.
    const ProgramRun help = runDemo("--help", "SDL_VIDEODRIVER=none");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option : {"--windowed", "--fullscreen", "--size", "--colour-bits", "--depth-bits", "--setup",
                               "--scale", "--no-sound", "--dev", "--version", "-z16", "-1280x1024"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.out.find('{'), std::string::npos) << help.out << ": CLI11's notation for a default";

    const ProgramRun version = runDemo("--version", "SDL_VIDEODRIVER=none");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("v0.1.5"), std::string::npos) << version.out;
    EXPECT_NE(version.out.find(" " DEMO_VERSION " "), std::string::npos) << version.out << ": the project's version";
}

TEST(CommandLine, ABadOptionOpensNoWindowEvenWithoutTheSeam)
{
    // A bad option that slipped through would reach the window with no display and end with 1.
    const ProgramRun run = runDemo("--scale 9", "SDL_VIDEODRIVER=none");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("Could not register class"), std::string::npos) << run.err;
}

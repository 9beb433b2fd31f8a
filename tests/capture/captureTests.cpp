// demo-capture as a user runs it: the frames it writes, read back through the project's own
// image loader, and its answers to bad options.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "tests/support/programRun.h"
#include "tests/support/tempFolder.h"

using namespace demosystem;

namespace {

const std::string buildDir = std::getenv("DEMO_BUILD_DIR") ? std::getenv("DEMO_BUILD_DIR") : "build";

// A path that no other test uses: CTest runs them side by side, and so may another checkout's
// tests on the same machine, so each test program writes into a folder of its own.
std::string scratch(const std::string& name)
{
    static const TempFolder folder;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : prefix)
        if (c == '/') c = '_';
    return folder.path() + "/" + prefix + "-" + name;
}

// Runs demo-capture from the repository root; returns its exit code and what it said on stderr.
int runCapture(const std::string& arguments, std::string* errors = nullptr, const std::string& environment = "")
{
    const std::string errorFile = scratch("errors.txt");
    const std::string command =
        environment + " " + buildDir + "/demo-capture " + arguments + " >/dev/null 2>" + errorFile;
    const int status = std::system(command.c_str());
    if (errors) {
        std::ifstream in(errorFile);
        errors->assign(std::istreambuf_iterator<char>(in), {});
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A captured picture: RGB, row 0 at the top.
struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(unsigned x, unsigned y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
    // The mean brightness (0 to 255) of rows first to last, all columns.
    double brightness(unsigned first, unsigned last) const
    {
        double sum = 0;
        for (unsigned y = first; y <= last; ++y)
            for (unsigned x = 0; x < width; ++x)
                sum += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
        return sum / (3.0 * width * (last - first + 1));
    }
    // The share of rows first to last that hold no lit pixel at all.
    double darkRowShare(unsigned first, unsigned last) const
    {
        unsigned dark = 0;
        for (unsigned y = first; y <= last; ++y) {
            bool lit = false;
            for (unsigned x = 0; x < width && !lit; ++x)
                lit = at(x, y)[0] + at(x, y)[1] + at(x, y)[2] > 30;
            dark += !lit;
        }
        return double(dark) / (last - first + 1);
    }
};

Picture readPicture(const std::string& path)
{
    const LogRecorder quiet;  // the loader's console lines
    ImageLoader loader;
    const bool read = loader.readImageFile(path.c_str(), 0);
    Picture picture;
    if (!read || !loader.pixels || loader.bitsPerPixel != 24) return picture;
    picture.width = loader.width;
    picture.height = loader.height;
    picture.rgb.resize(std::size_t(loader.width) * loader.height * 3);
    const std::size_t rowBytes = std::size_t(loader.width) * 3;
    for (unsigned y = 0; y < loader.height; ++y)  // the loader holds the bottom row first
        std::copy_n(loader.pixels + (loader.height - 1 - y) * rowBytes, rowBytes, &picture.rgb[y * rowBytes]);
    return picture;
}

Picture captureAt(const std::string& seconds, const std::string& more = "")
{
    const std::string path = scratch("at-" + seconds + ".png");
    EXPECT_EQ(runCapture("--fps 10 --at " + seconds + " " + path + " " + more), 0);
    return readPicture(path);
}

TEST(Capture, TwoRunsWithTheSameOptionsWriteIdenticalFiles)
{
    const std::string first = scratch("a"), second = scratch("b");
    ASSERT_EQ(runCapture("--fps 10 --from 2 --to 2.3 --seed 7 --frames " + first), 0);
    ASSERT_EQ(runCapture("--fps 10 --from 2 --to 2.3 --seed 7 --frames " + second), 0);
    for (const char* frame : {"/frame-000020.png", "/frame-000021.png", "/frame-000022.png", "/frame-000023.png"}) {
        const std::string bytes = fileBytes(first + frame);
        ASSERT_FALSE(bytes.empty()) << frame;
        EXPECT_EQ(bytes, fileBytes(second + frame)) << frame;
    }
    EXPECT_TRUE(fileBytes(first + "/frame-000024.png").empty());

    // One moment on its own is the same picture as that frame of the whole stretch.
    const std::string single = scratch("single.png");
    ASSERT_EQ(runCapture("--fps 10 --seed 7 --at 2.2 " + single), 0);
    EXPECT_EQ(fileBytes(single), fileBytes(first + "/frame-000022.png"));
}

// A moment is reached by advancing the frames before it without drawing them; what it shows is
// still the frame that drawing every frame from the start gives, before and after the titles hand
// over to the flyby (at five frames a second, in the frame at 16.2 s).
TEST(Capture, AMomentIsTheFrameThatPlayingEveryFrameDraws)
{
    const std::string played = scratch("played");
    ASSERT_EQ(runCapture("--fps 5 --seed 3 --to 19.4 --frames " + played), 0);
    // clang-format off
    const struct { const char* seconds; const char* frame; } moments[] = {
        {"0",    "/frame-000001.png"},
        {"7",    "/frame-000035.png"},
        {"16",   "/frame-000080.png"},
        {"16.2", "/frame-000081.png"},
        {"19.4", "/frame-000097.png"},
    };
    // clang-format on
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.seconds);
        const std::string single = scratch(std::string("at-") + moment.seconds + ".png");
        ASSERT_EQ(runCapture("--fps 5 --seed 3 --at " + std::string(moment.seconds) + " " + single), 0);
        const std::string bytes = fileBytes(single);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == fileBytes(played + moment.frame));
    }
}

TEST(Capture, FramesWithoutAnEndRunToTheProductionsLastFrame)
{
    // At 10 frames a second the production's own sum of frame times passes its end a frame early.
    const std::string folder = scratch("to-the-end");
    ASSERT_EQ(runCapture("--fps 10 --from 29.9 --frames " + folder), 0);
    EXPECT_FALSE(fileBytes(folder + "/frame-000300.png").empty());
}

TEST(Capture, FramesShowTheTimeline)
{
    const Picture firstCard = captureAt("0.1");
    const Picture flyby = captureAt("25");
    for (const Picture* picture : {&firstCard, &flyby}) {
        ASSERT_EQ(picture->width, 640u);
        ASSERT_EQ(picture->height, 480u);
        // The letterbox: the bars above y 80 and below y 400 stay black.
        EXPECT_EQ(picture->brightness(0, 79), 0.0);
        EXPECT_EQ(picture->brightness(400, 479), 0.0);
    }
    // The first card crosses the middle of the band, over the quad grid.
    EXPECT_GT(firstCard.brightness(230, 250), firstCard.brightness(81, 100));
    // After the ninth title only the flyby shows: the picture fills every row of the band.
    EXPECT_EQ(flyby.darkRowShare(80, 399), 0.0);
    EXPECT_GT(flyby.brightness(80, 399), 20.0);
}

TEST(Capture, HoldingTheSpaceBarChangesTheQuadGrid)
{
    const Picture still = captureAt("5");
    const Picture spread = captureAt("5", "--space 4:6");
    ASSERT_EQ(still.rgb.size(), spread.rgb.size());
    EXPECT_NE(still.rgb, spread.rgb);
    const Picture released = captureAt("5", "--space 1:2");
    EXPECT_EQ(still.rgb, released.rgb);
}

// Each option with its value named as its text names it, in plain words: no "Excludes:", no
// CLI11 type names or ranges.
TEST(Capture, HelpNamesEachValueInPlainWords)
{
    const ProgramRun help = runProgram(buildDir + "/demo-capture --help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* line : {"--frames DIR ", "--video FILE.mp4 ", "--at SECONDS FILE.png ", "--fps N ", "--size WxH ",
                             "--scale N ", "--from SECONDS ", "--to SECONDS ", "--seed N ", "--space FROM:TO "})
        EXPECT_NE(help.out.find(std::string("\n  ") + line), std::string::npos) << line << " in\n" << help.out;
    for (const char* notation : {"Excludes", "TEXT", "UINT", "FLOAT", " x 2", "in ["})
        EXPECT_EQ(help.out.find(notation), std::string::npos) << notation << " in\n" << help.out;
}

// A production that names its capture tool's installed command (renamedCapture.cpp): the help,
// its usage and examples, and the messages say that command, never the one made of its name.
TEST(Capture, NamesTheCommandItIsInstalledAs)
{
    const std::string tool = buildDir + "/tests/renamed_capture";
    const ProgramRun help = runProgram(tool + " --help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* named : {"\nUsage: renamed-capture [OPTIONS]", "\n  renamed-capture --video plain.mp4"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named << " in\n" << help.out;
    const ProgramRun refused = runProgram(tool + " --fps 0 --at 0.5 x.png");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err.rfind("renamed-capture: --fps", 0), 0u) << refused.err;
    for (const ProgramRun& run : {help, refused})
        EXPECT_EQ((run.out + run.err).find("plain-capture"), std::string::npos) << run.out << run.err;
}

struct BadCall {
    const char* name;
    std::string arguments;
    std::string message;
    std::string environment = "";
};

class CaptureRefuses : public testing::TestWithParam<BadCall> {};

TEST_P(CaptureRefuses, WithAOneLineMessageAndExitCodeTwo)
{
    std::string errors;
    EXPECT_EQ(runCapture(GetParam().arguments, &errors, GetParam().environment), 2);
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CaptureRefuses,
    testing::Values(BadCall{"NothingToWrite", "", "say what to write"},
                    BadCall{"ZeroFramesPerSecond", "--fps 0 --at 1 x.png", "--fps"},
                    BadCall{"TinySize", "--size 8x8 --at 1 x.png", "--size takes WIDTHxHEIGHT"},
                    BadCall{"SizeWithoutHeight", "--size 640 --at 1 x.png", "--size takes WIDTHxHEIGHT"},
                    BadCall{"TwoThingsToWrite", "--frames /tmp/x --at 1 x.png", "--frames excludes --at"},
                    BadCall{"MomentPastTheEnd", "--at 31 x.png", "--at takes SECONDS"},
                    BadCall{"SpaceBackwards", "--space 6:4 --at 1 x.png", "--space takes FROM:TO"},
                    BadCall{"ToBeforeFrom", "--frames /tmp/x --from 3 --to 2", "--to must not come before --from"},
                    BadCall{"UnwritableFolder", "--frames /proc/capture", "cannot create the folder /proc/capture"},
                    BadCall{"UnwritablePicture", "--at 1 /proc/x.png", "cannot write into the folder of /proc/x.png"},
                    BadCall{"NoFfmpeg", "--video x.mp4", "ffmpeg program is not installed", "PATH=/nonexistent"},
                    BadCall{"VideoNotMp4", "--video x.avi", "--video writes an MP4 video: give a file name ending in .mp4"}),
    [](const testing::TestParamInfo<BadCall>& info) { return info.param.name; });

}  // namespace

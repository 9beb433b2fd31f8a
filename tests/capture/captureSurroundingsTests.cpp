// demo-capture where a new user's machine or folder lacks something: without a data/ folder it
// ends with exit code 2 before it writes anything; with some data files missing it never waits
// for a click on a box; without any display it draws off-screen, the same pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/programRun.h"
#include "tests/support/tempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string buildDir = fs::absolute(std::getenv("DEMO_BUILD_DIR") ? std::getenv("DEMO_BUILD_DIR") : "build");
const fs::path repositoryData = fs::absolute("data");  // the tests run from the repository root

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs demo-capture in `folder` with `arguments` under `environment` (env's arguments). One that
// waits for a click on a box is ended after two minutes, with the exit code 124.
ProgramRun runCapture(const fs::path& folder, const std::string& arguments, const std::string& environment = "")
{
    return runProgram("cd '" + folder.string() + "' && timeout 120 env " + environment + " " + buildDir +
                      "/demo-capture " + arguments + " </dev/null");
}

}  // namespace

TEST(CaptureSurroundings, WithoutADataFolderItEndsWithExitCode2BeforeWritingAnything)
{
    const TempFolder folder;
    for (const char* output : {"--at 1 moment.png", "--frames shots --to 0.2", "--video film.mp4 --to 0.2"}) {
        const ProgramRun run = runCapture(folder.path(), output);
        EXPECT_EQ(run.exitCode, 2) << output;
        EXPECT_NE(run.err.find("no data/ folder"), std::string::npos) << output << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << output << ": one line, got " << run.err;
        for (const char* written : {"moment.png", "shots", "film.mp4"})
            EXPECT_FALSE(fs::exists(fs::path(folder.path()) / written)) << output << " wrote " << written;
    }
}

TEST(CaptureSurroundings, MissingDataFilesNeverWaitForAClick)
{
    // Every data file but the soundtrack and the flyby picture. With a display, a box would wait
    // for a click until the test's time is up.
    const TempFolder folder;
    for (const auto& entry : fs::recursive_directory_iterator(repositoryData)) {
        const fs::path relative = fs::relative(entry.path(), repositoryData);
        const fs::path copy = fs::path(folder.path()) / "data" / relative;
        if (entry.is_directory())
            fs::create_directories(copy);
        else if (relative != "soundtrack.mp3" && relative != "flyby.jpg")
            fs::create_symlink(entry.path(), copy);
    }
    const ProgramRun picture = runCapture(folder.path(), "--fps 10 --at 0.5 moment.png");
    EXPECT_EQ(picture.exitCode, 0) << picture.err;
    EXPECT_TRUE(fs::exists(fs::path(folder.path()) / "moment.png"));
    EXPECT_EQ(picture.err.find("FLONKADONK"), std::string::npos) << picture.err;
    EXPECT_NE(picture.err.find("cannot read data/flyby.jpg (No such file or directory)"), std::string::npos)
        << picture.err;

    const ProgramRun video = runCapture(folder.path(), "--fps 10 --to 0.3 --video film.mp4");
    EXPECT_EQ(video.exitCode, 0) << video.err;
    EXPECT_NE(video.err.find("no data/soundtrack.mp3, the video will be silent"), std::string::npos) << video.err;
    EXPECT_EQ(video.err.find("FLONKADONK"), std::string::npos) << video.err;
}

TEST(CaptureSurroundings, WithoutADisplayItDrawsTheSamePicturesOffScreen)
{
    const TempFolder folder;
    fs::create_symlink(repositoryData, fs::path(folder.path()) / "data");
    const ProgramRun withDisplay = runCapture(folder.path(), "--fps 10 --at 2 shown.png");
    ASSERT_EQ(withDisplay.exitCode, 0) << withDisplay.err;
    const ProgramRun without =
        runCapture(folder.path(), "--fps 10 --at 2 unshown.png", "-u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(without.exitCode, 0) << without.err;
    const std::string shown = fileBytes(fs::path(folder.path()) / "shown.png");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(fileBytes(fs::path(folder.path()) / "unshown.png"), shown);
}

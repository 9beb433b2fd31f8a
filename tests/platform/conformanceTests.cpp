// The platform contract (docs/platform-contract.md), checked on the backend this program is built
// for, with a real window and OpenGL context: the same program runs in the fast suite on Linux,
// under Wine for Windows and in a page of headless chromium for the browser. Each test is one part
// of the contract and its hooks.
//
// The program is its own child for the child-process part: started with `--child-reads N` it
// reads its standard input to the end and exits with 0 when it got exactly N bytes, 3 otherwise.
// A page starts no programs, and there the part checks that every start fails and says why.

#define SDL_MAIN_HANDLED  // the program's own main, on every system
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "demosystem/platform/childProcess.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/fileWatch.h"
#include "demosystem/platform/files.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/platform/window.h"
#include "platform/seam.h"

namespace {

namespace platform = demosystem::platform;
namespace fs = std::filesystem;

std::string programPath;  // of this program, which is its own child

// A fresh folder of the test's own, removed afterwards.
class Folder {
public:
    Folder()
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        path = fs::temp_directory_path() /
               ("platform-conformance-" + std::string(test->name()) + "-" + std::to_string(now));
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        const fs::path at = path / name;
        std::ofstream(at, std::ios::binary) << bytes;
        return at.generic_string();
    }
    fs::path path;
};

long ignoreMessages(platform::Window*, const platform::Message&) { return 0; }

class Hooks : public testing::Test {
protected:
    void TearDown() override { platform::seam::reset(); }
};

TEST_F(Hooks, TheCounterIsRealOrDrivenAndNothingElse)
{
    std::int64_t first = 0, second = 0, frequency = 0;
    ASSERT_TRUE(platform::readCounterFrequency(frequency));
    EXPECT_GT(frequency, 0);
    platform::readCounter(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platform::readCounter(second);
    EXPECT_GT(second, first) << "the real counter runs";

    platform::driveCounter(1234, 60);
    std::int64_t driven = 0;
    platform::readCounter(driven);
    platform::readCounterFrequency(frequency);
    EXPECT_EQ(driven, 1234);
    EXPECT_EQ(frequency, 60);

    platform::useRealCounter();
    platform::readCounter(driven);
    EXPECT_GE(driven, second) << "back on the real counter";
}

TEST_F(Hooks, OnlyTheHeldKeyIsDownUntilTheKeysAreReleased)
{
    const platform::Key keys[] = {platform::Key::Other, platform::Key::Escape, platform::Key::Space};
    for (platform::Key held : keys) {
        platform::holdKey(held, true);
        for (platform::Key key : keys)
            EXPECT_EQ(platform::isKeyDown(key), key == held) << int(key) << " while " << int(held) << " is held";
        platform::releaseKeys();
        for (platform::Key key : keys)
            EXPECT_FALSE(platform::isKeyDown(key)) << int(key) << " after the release";
    }
}

// The setup dialog posts its request before any window exists, and `run` must take exactly one.
TEST_F(Hooks, TheQuitRequestIsTakenOnceWithTheLastPostedCode)
{
    platform::postQuitMessage(5);
    platform::postQuitMessage(0);
    platform::Message message;
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.kind, platform::MessageKind::Quit);
    EXPECT_EQ(message.code, 0);
    EXPECT_FALSE(platform::peekMessage(message)) << "a second quit message";
}

TEST_F(Hooks, ABoxGoesToTheHandlerAndShowsNothing)
{
    std::string seen;
    platform::onMessageBox([&](const char* caption, const char* text, platform::MessageIcon icon) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(int(icon));
    });
    platform::showMessageBox("ERROR!", "Could not create window", platform::MessageIcon::Warning);
    EXPECT_EQ(seen, "ERROR!|Could not create window|2");
}

// A window and its context, set up as the demo system does, and taken down again.
class WindowAndContext : public Hooks {
protected:
    bool open(unsigned width, unsigned height)
    {
        if (!platform::registerWindowClass(ignoreMessages)) return false;
        registered = true;
        window = platform::createWindow("conformance", width, height, false);
        surface = window ? platform::getDrawSurface(window) : nullptr;
        if (!surface || !platform::setPixelFormat(surface, {32, 16, true})) return false;
        context = platform::createContext(surface);
        return context && platform::makeCurrent(surface, context);
    }

    void close()
    {
        if (context) {
            platform::makeCurrent(surface, nullptr);
            platform::deleteContext(context);
        }
        if (window) platform::destroyWindow(window);
        if (registered) platform::unregisterWindowClass();
        window = nullptr, surface = nullptr, context = nullptr, registered = false;
    }

    void TearDown() override
    {
        close();
        platform::requestRenderScale(1);
        platform::onFramePresented(nullptr);
        Hooks::TearDown();
    }

    platform::Window* window = nullptr;
    platform::DrawSurface* surface = nullptr;
    platform::GLContext* context = nullptr;
    bool registered = false;
};

TEST_F(WindowAndContext, EachSetUpStepFailsOnceWhenAskedTo)
{
    using Step = platform::seam::Step;
    for (Step step : {Step::RegisterWindowClass, Step::CreateWindow, Step::GetDrawSurface, Step::CreateContext,
                      Step::MakeCurrent}) {
        SCOPED_TRACE(int(step));
        platform::seam::failStep(step);
        EXPECT_FALSE(open(64, 48));
        close();
        EXPECT_TRUE(open(64, 48)) << "only once";
        close();
    }
}

// The finished frame is bound for reading at the hook, at its size: what was drawn reads back.
TEST_F(WindowAndContext, TheFinishedFrameIsReadAtItsSizeAndScale)
{
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        platform::requestRenderScale(scale);
        ASSERT_TRUE(open(64, 48));
        EXPECT_EQ(platform::renderScale(), scale);
        unsigned seenWidth = 0, seenHeight = 0;
        unsigned char pixel[4] = {};
        platform::onFrameFinished([&](unsigned width, unsigned height) {
            seenWidth = width, seenHeight = height;
            glReadPixels(int(width) - 1, int(height) - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        });
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        platform::swapBuffers(surface);
        EXPECT_EQ(seenWidth, unsigned(64 * scale));
        EXPECT_EQ(seenHeight, unsigned(48 * scale));
        EXPECT_EQ(pixel[0], 0);
        EXPECT_EQ(pixel[1], 255);
        close();
    }
}

TEST_F(WindowAndContext, AWindowKeptHiddenStaysHiddenAndAShownOneShows)
{
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        platform::keepWindowHidden(hidden);
        ASSERT_TRUE(open(64, 48));
        platform::showWindow(window);
        const Uint32 flags = SDL_GetWindowFlags(SDL_GL_GetCurrentWindow());
        EXPECT_EQ((flags & SDL_WINDOW_SHOWN) != 0, !hidden);
        close();
    }
}

int presentedWidth = 0, presentedHeight = 0;

TEST_F(WindowAndContext, ThePresentedHookGetsTheWindowsSize)
{
    ASSERT_TRUE(open(320, 240));  // wider than any system's smallest window
    platform::showWindow(window);
    platform::onFramePresented([](int width, int height) { presentedWidth = width, presentedHeight = height; });
    // A deadline, not a pause: the first frame may take a while on a loaded machine.
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         presentedWidth == 0 && std::chrono::steady_clock::now() < deadline;) {
        platform::Message message;
        while (platform::peekMessage(message)) {}
        platform::swapBuffers(surface);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(presentedWidth, 320);
    EXPECT_EQ(presentedHeight, 240);
}

TEST(Files, OnlyARegularFileOpensAndItsSizeIsGiven)
{
    Folder folder;
    const std::string file = folder.file("picture.bin", std::string("\0\1\2\r\n", 5));
    std::uint64_t size = 0;
    std::FILE* opened = platform::openRegularFile(file.c_str(), &size);
    ASSERT_NE(opened, nullptr);
    char bytes[8];
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, opened), 5u) << "read in binary";
    std::fclose(opened);
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(platform::canRead(file.c_str()));

    const std::string missing = (folder.path / "missing").generic_string();
    for (const std::string& path : {folder.path.generic_string(), missing})
        EXPECT_EQ(platform::openRegularFile(path.c_str()), nullptr) << path;
    EXPECT_FALSE(platform::canRead(missing.c_str()));

    EXPECT_TRUE(platform::folderWritable(folder.path.generic_string().c_str()));
    EXPECT_FALSE(platform::folderWritable(missing.c_str()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << "nothing left";
}

TEST(FileWatch, NamesEachChangedFileOnceAndOnlyThose)
{
    Folder folder;
    const std::string watched = folder.file("watched.png", "one");
    const std::string other = folder.file("other.png", "one");
    platform::FileWatch watch;
    std::string why;
    std::vector<platform::FileWatch::Refusal> refused;
    ASSERT_TRUE(watch.start({watched}, why, refused)) << why;
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(watch.changed().empty());

    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a time that moves on
    folder.file("watched.png", "two");
    folder.file("watched.png", "three");
    folder.file("other.png", "two");
    EXPECT_EQ(watch.changed(), std::set<std::string>{watched});
    EXPECT_TRUE(watch.changed().empty()) << "each change named once";

    fs::remove(watched);
    EXPECT_EQ(watch.changed(), std::set<std::string>{watched}) << "a removal is a change";
}

TEST(ChildProcess, AMissingProgramIsNotStartedAndSaysWhy)
{
    EXPECT_FALSE(platform::ChildProcess::onPath("no-such-program-anywhere"));
    platform::ChildProcess child;
    std::string why;
    EXPECT_FALSE(child.start({"no-such-program-anywhere"}, true, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(child.running());
}

#ifdef __EMSCRIPTEN__
// A page cannot start programs: the web backend refuses every start with its reason.
TEST(ChildProcess, APageStartsNoProgramAndSaysWhy)
{
    EXPECT_FALSE(platform::ChildProcess::onPath("ffmpeg"));
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe);
        platform::ChildProcess child;
        std::string why;
        EXPECT_FALSE(child.start({programPath, "--child-reads", "1"}, pipe, why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(child.running());
        EXPECT_FALSE(child.write("x", 1));
        EXPECT_FALSE(child.finish());
        child.stop();
        EXPECT_FALSE(child.running());
    }
}
#else
TEST(ChildProcess, TakesItsInputThroughThePipeAndGivesItsExitCode)
{
    struct Case {
        std::size_t bytesWritten;
        const char* bytesExpected;
        bool succeeds;
    };
    for (const Case& c : {Case{100000, "100000", true}, Case{10, "11", false}}) {
        SCOPED_TRACE(c.bytesExpected);
        platform::ChildProcess child;
        std::string why;
        ASSERT_TRUE(child.start({programPath, "--child-reads", c.bytesExpected}, true, why)) << why;
        EXPECT_TRUE(child.running());
        const std::vector<char> bytes(c.bytesWritten, 'x');
        EXPECT_TRUE(child.write(bytes.data(), bytes.size()));
        EXPECT_EQ(child.finish(), c.succeeds);
        EXPECT_FALSE(child.running());
    }
}

TEST(ChildProcess, AChildThatNoLongerReadsIsAFailedWriteAndStopEndsAWaitingOne)
{
    platform::ChildProcess child;
    std::string why;
    ASSERT_TRUE(child.start({programPath, "--child-reads", "0", "--quit-at-once"}, true, why)) << why;
    const std::vector<char> bytes(1 << 20, 'x');
    bool wrote = true;
    for (int i = 0; i < 64 && wrote; ++i)
        wrote = child.write(bytes.data(), bytes.size());
    EXPECT_FALSE(wrote) << "64 MB went into a pipe nobody reads";
    child.finish();

    platform::ChildProcess waiting;
    ASSERT_TRUE(waiting.start({programPath, "--child-reads", "1"}, true, why)) << why;
    waiting.stop();
    EXPECT_FALSE(waiting.running());
}
#endif

// The child's side: counts its input (only 'x', which reads the same in text mode), or leaves at
// once without reading.
int runAsChild(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[3], "--quit-at-once") == 0) return 0;
    std::size_t count = 0;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
        count += got;
    return count == std::stoul(argv[2]) ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child-reads") == 0) return runAsChild(argc, argv);
    programPath = fs::absolute(argv[0]).string();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

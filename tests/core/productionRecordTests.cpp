// The production record guards itself: each required field left out, or a field that cannot be
// right, is one line on standard error that names it and the exit code 2, before anything else
// runs, in the demo, in --dev and in the capture tool alike. And what the framework supplies for
// a record with a `clock` (its start, its advance before each frame, the end past `seconds`)
// holds on the exact clock that --dev and capture run on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/productionRecord.h"
#include "demosystem/core/production.h"
#include "demosystem/core/version.h"
#include "demosystem/log/log.h"
#include "platform/quitRequest.h"
#include "demosystem/program/program.h"
#include "demosystem/transport/transport.h"

using namespace demosystem;

namespace {

struct State {
    ProductionClock clock;
    float drawnAt = -1;  // the clock's seconds at the last drawn frame
} state;

ProductionClock elsewhere;  // a clock that a seek could not take back

void runFrame(std::int64_t, FrameWork work)
{
    if (work == FrameWork::Draw) state.drawnAt = state.clock.seconds;
}
void setClock(std::int64_t, double) {}
void frame(char*) {}

Production sound()
{
    Production production;
    production.programName = "record";
    production.runFrame = runFrame;
    production.seconds = 2;
    production.state = &state;
    production.stateSize = sizeof state;
    production.clock = &state.clock;
    return production;
}

struct Fault {
    const char* field;  // what the line must name
    void (*breakIt)(Production&);
};

// clang-format off
const Fault faults[] = {
    {"runFrame",    [](Production& p) { p.runFrame = nullptr; }},
    {"seconds",     [](Production& p) { p.seconds = 0; }},
    {"seconds",     [](Production& p) { p.seconds = -3; }},
    {"seconds",     [](Production& p) { p.seconds = NAN; }},
    {"state",       [](Production& p) { p.state = nullptr; }},
    {"stateSize",   [](Production& p) { p.stateSize = 0; }},
    {"clock",       [](Production& p) { p.clock = &elsewhere; }},
    {"setClock",    [](Production& p) { p.clock = nullptr; }},
    {"setClock",    [](Production& p) { p.setClock = setClock; }},
    {"frame",       [](Production& p) { p.frame = frame; }},
    {"programName", [](Production& p) { p.programName = ""; }},
    {"programName", [](Production& p) { p.programName = "a-name-of-forty-one-characters-is-too-lon"; }},
    {"pictureCount", [](Production& p) { static const PictureFile one[] = {{"data/x.png", nullptr, 0}}; p.pictures = one; }},
};
// clang-format on

int demo(const Production& production, std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "record");
    return runDemo(production, int(arguments.size()), const_cast<char**>(arguments.data()));
}
int capture(const Production& production, std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "record-capture");
    return runCapture(production, int(arguments.size()), const_cast<char**>(arguments.data()));
}

struct ProgramRun {
    const char* program;
    int (*run)(const Production&, std::vector<const char*>);
    std::vector<const char*> arguments;
    const char* says;  // how the line starts: the program's name
};
const ProgramRun runs[] = {
    {"the demo", demo, {}, "record: "},
    {"--dev", demo, {"--dev", "--windowed"}, "record: "},
    {"the capture tool", capture, {"--at", "1", "never-written.png"}, "record-capture: "},
};

TEST(ProductionRecord, EachFaultIsOneLineNamingItsFieldAndExitCode2InEveryProgram)
{
    for (const Fault& fault : faults) {
        for (const ProgramRun& run : runs) {
            Production broken = sound();
            fault.breakIt(broken);
            LogRecorder console;
            EXPECT_EQ(run.run(broken, run.arguments), 2) << fault.field << " in " << run.program;
            ASSERT_EQ(console.lines().size(), 1u) << fault.field << " in " << run.program;
            const auto& [stream, line] = console.lines()[0];
            EXPECT_EQ(stream, LogStream::Error);
            // The line opens with the program and the field; a name that cannot be the program's
            // gives way to the demo system's, or is kept as the viewer gave it.
            const std::string field = std::string(fault.field) + " ";
            if (field == "programName ")
                EXPECT_NE(line.find(": " + field), std::string::npos) << line;
            else
                EXPECT_EQ(line.rfind(run.says + field, 0), 0u) << line;
        }
    }
}

// --version says what the record gives, and leaves out what it does not.
TEST(ProductionRecord, VersionSaysWhatTheRecordGives)
{
    struct Case {
        const char* name;
        const char* version;
        const char* line;
    };
    const Case cases[] = {
        {"SPIN", "0.1", "record (SPIN) 0.1 on the Brisane demosystem " DEMOSYSTEM_VERSION},
        {"SPIN", "", "record (SPIN) on the Brisane demosystem " DEMOSYSTEM_VERSION},
        {"", "", "record on the Brisane demosystem " DEMOSYSTEM_VERSION},
    };
    for (const Case& c : cases) {
        Production named = sound();
        named.name = c.name, named.version = c.version;
        LogRecorder console;
        EXPECT_EQ(demo(named, {"--version"}), 0);
        EXPECT_EQ(console.text(), std::string(c.line) + "\n");
    }
}

TEST(ProductionRecord, ASoundRecordPassesTheCheck)
{
    EXPECT_EQ(checkProduction(sound()), "");
    Production ownClock = sound();
    ownClock.clock = nullptr;
    ownClock.setClock = setClock;
    ownClock.frame = frame;
    EXPECT_EQ(checkProduction(ownClock), "");
}

// The transport starts the clock at frame 0, advances it before each frame it runs, and a seek
// back takes it back with the state.
TEST(ProductionClock, TheFrameworkAdvancesItAndASeekTakesItBack)
{
    const Production production = sound();
    Transport transport;
    transport.begin(production);
    transport.show(90);
    EXPECT_NEAR(state.drawnAt, 1.5, 1e-4);
    EXPECT_NEAR(state.clock.frameSeconds, 1.0 / 60, 1e-6);
    transport.show(30);
    EXPECT_NEAR(state.drawnAt, 0.5, 1e-4);
}

// The end is the framework's: the first frame past `seconds` posts the quit request, and is drawn.
TEST(ProductionClock, TheFirstFramePastItsLengthPostsTheQuitRequest)
{
    const Production production = sound();
    int code = -1;
    while (platform::takeQuitRequest(code)) {}
    setProductionClock(production, 0, 1000);
    runProductionFrame(production, 2000, FrameWork::Draw);
    EXPECT_FALSE(platform::quitRequestPending()) << "at exactly its length it still runs";
    runProductionFrame(production, 2001, FrameWork::Draw);
    EXPECT_TRUE(platform::takeQuitRequest(code));
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(state.drawnAt, 2.001, 1e-4);
}

}  // namespace

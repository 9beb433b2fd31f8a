// demo_probe: the demo with a stopwatch, for the start-up, frame and memory benchmarks.
//
// It puts the program together as the demo's entry point does (assembleProgram) and runs the
// unchanged production. The timing sits outside the product code: the calls that cross from one
// module into another (the sound layer, the image loader, the bolts, the buffer swap) are routed
// through the wrappers below at link time (GNU ld --wrap, see CMakeLists.txt), so each phase is
// timed where it really runs, and the demo itself carries no timing calls.
//
//   demo_probe startup [--scale N|auto]
//                         start-up by phase, up to the first frame on the screen, then quits
//   demo_probe frames [--fullscreen] [--direct] [--fps N] [--count-from N] [--until SECONDS] [--scale N]
//                         the 30-second timeline on a driven clock (N frames per timeline second,
//                         drawn as fast as they go): frame times, heap allocations of 1000 frames,
//                         the heap in use over the run
//
// --direct draws straight into the window, as on a driver without frame buffer objects; --scale
// draws the frames at that multiple of 640 × 480, as the demo's option does.
// The report goes to descriptor 3 when startup_bench started it (its pipe), otherwise to standard
// error; the production's console lines stay on standard output.

#include <GL/gl.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/allocCounter.h"
#include "bench/moment.h"
#include "demosystem/capture/drivenClock.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/sound.h"
#include "demosystem/platform/window.h"
#include "demosystem/program/program.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/sequencer.h"

#ifdef DEMO_HAVE_CALLGRIND_H
#include <valgrind/callgrind.h>
#else
// Without valgrind's header the probe runs the same, only without the marks for callgrind.
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

using namespace demosystem;

// The wrapped functions go by their mangled names, as the linker sees them (the list is in
// CMakeLists.txt). A name that stops matching cannot go unnoticed: the wrapper's __real_ reference
// then finds no function and the link fails. The one thing a mangled name does not encode is the
// return type, so the checks below hold each function to the type its wrapper assumes.
static_assert(std::is_same_v<decltype(&platform::initSound), bool (*)(int, int, unsigned)>);
static_assert(
    std::is_same_v<decltype(&platform::openSoundStream), platform::SoundStream* (*)(const char*, unsigned, int)>);
static_assert(std::is_same_v<decltype(&platform::playSoundStream), int (*)(int, platform::SoundStream*)>);
static_assert(std::is_same_v<decltype(&ImageLoader::loadTexture), void (ImageLoader::*)(GLuint, const char*, int)>);
static_assert(std::is_same_v<decltype(&GenerateBoltTextures), void (*)(const GLuint*)>);
static_assert(std::is_same_v<decltype(&platform::swapBuffers), void (*)(platform::DrawSurface*)>);

// The real functions behind the wrappers. A member function takes its object as the first
// argument.
extern "C" {
bool __real__ZN10demosystem8platform9initSoundEiij(int mixRateHz, int channels, unsigned flags);
platform::SoundStream* __real__ZN10demosystem8platform15openSoundStreamEPKcji(const char* path, unsigned mode,
                                                                              int length);
int __real__ZN10demosystem8platform15playSoundStreamEiPNS0_11SoundStreamE(int channel, platform::SoundStream* stream);
void __real__ZN10demosystem11ImageLoader11loadTextureEjPKci(ImageLoader* loader, GLuint name, const char* path,
                                                            int slot);
void __real__Z20GenerateBoltTexturesPKj(const GLuint* names);
void __real__ZN10demosystem8platform11swapBuffersEPNS0_11DrawSurfaceE(platform::DrawSurface* surface);
void* __real_SDL_GL_GetProcAddress(const char* name);
}

namespace {

enum class Mode { startUp, frames };

struct Options {
    Mode mode = Mode::startUp;
    bool fullscreen = true;
    bool direct = false;
    unsigned framesPerSecond = 60;
    long countFrom = 120;  // first of the 1000 frames whose allocations are counted
    double untilSeconds = 31;
    double scale = 1;  // platform::fitRenderScale for auto
};
Options options;

std::FILE* reportFile = stderr;

void say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(reportFile, format, arguments);
    va_end(arguments);
}

// ---- start-up -------------------------------------------------------------------------------

struct Phase {
    std::string name;
    Moment took;
};
std::vector<Phase> phases;
// When the launcher forked us (its processor time is ours up to main), none when run by hand.
std::optional<double> launchedMs;
Moment atMain;
Moment startUpBegan;
Moment startUpEnded;

void addPhase(const std::string& name, const Moment& began)
{
    if (options.mode == Mode::startUp) phases.push_back({name, now() - began});
}

void startUpTimed(char* title)
{
    startUpBegan = now();
    productionStartUp(title);
    startUpEnded = now();
}

void reportStartUp(const Moment& firstFrame)
{
    Moment inPhases;
    for (const Phase& phase : phases)
        inPhases = inPhases + phase.took;
    const Moment launched = launchedMs ? Moment{*launchedMs, 0} : atMain;
    std::vector<Phase> all;
    if (launchedMs) all.push_back({"process start to main (loading libraries)", atMain - launched});
    all.push_back({"platform and context (main to start-up)", startUpBegan - atMain});
    all.insert(all.end(), phases.begin(), phases.end());
    all.push_back({"rest of start-up (lights, texture names, clock)", startUpEnded - startUpBegan - inPhases});
    all.push_back({"first frame (drawn and presented)", firstFrame - startUpEnded});
    all.push_back({"total", firstFrame - launched});
    for (const Phase& phase : all)
        say("phase\t%s\t%.3f\t%.3f\n", phase.name.c_str(), phase.took.wallMs, phase.took.cpuMs);
}

// ---- frames ---------------------------------------------------------------------------------

constexpr long countedFrames = 1000;
DrivenClock drivenClock;

struct FrameRecord {
    Moment took;
    std::uint32_t mask;  // the scene mask when the frame was shown
};
// Static storage, so that the probe's own records are not counted as the demo's heap.
constexpr unsigned maxFramesPerSecond = 240;
FrameRecord frameRecords[maxFramesPerSecond * 31 + 2];
std::size_t frameRecordCount = 0;
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct HeapSample {
    double seconds;         // on the timeline
    std::size_t bytes;      // in use by the whole process
    std::int64_t ourBytes;  // of that, held by our own code
};
HeapSample heapSamples[40];
std::size_t heapSampleCount = 0;

void sampleHeap(double seconds)
{
    if (heapSampleCount < std::size(heapSamples))
        heapSamples[heapSampleCount++] = {seconds, heapInUse(), allocCounter::ourHeapBytes()};
}
long frame = 0;  // frames shown so far
Moment lastSwap;
std::uint64_t countedAllocations = 0;

void framesStartUp(char* title)
{
    productionStartUp(title);
    drivenClock.moveTo(1);  // the production clock started at 0
    sampleHeap(0);
    CALLGRIND_ZERO_STATS;  // under callgrind, what follows is the frames alone
    lastSwap = now();
}

void frameShown()
{
    const Moment shown = now();
    ++frame;
    if (frameRecordCount < std::size(frameRecords))
        frameRecords[frameRecordCount++] = {shown - lastSwap, production.sceneMask};
    lastSwap = shown;
    if (frame == options.countFrom) allocCounter::start();
    if (frame == options.countFrom + countedFrames) {
        allocCounter::stop("demo_probe (our code)");
        countedAllocations = allocCounter::count();
    }
    if (frame % options.framesPerSecond == 0) sampleHeap(drivenClock.secondsOf(frame));
    // The production quits by itself after its first frame past 30 seconds.
    const bool last =
        production.elapsedTime > productionSeconds || drivenClock.secondsOf(frame) >= options.untilSeconds;
    if (last) {
        CALLGRIND_DUMP_STATS_AT("frames");  // under callgrind: the frames alone, without the shutdown
        platform::postQuitMessage(0);
    }
    drivenClock.moveTo(frame + 1);
}

struct Stats {
    std::size_t frames = 0;
    double meanMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
};

Stats statsOf(std::vector<double> ms)
{
    Stats stats;
    stats.frames = ms.size();
    if (ms.empty()) return stats;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double value : ms)
        sum += value;
    stats.meanMs = sum / ms.size();
    stats.medianMs = ms[ms.size() / 2];
    stats.p99Ms = ms[std::min(ms.size() - 1, std::size_t(std::ceil(ms.size() * 0.99)) - 1)];
    stats.maxMs = ms.back();
    return stats;
}

void sayStats(const char* name, const std::vector<FrameRecord>& records)
{
    if (records.empty()) return;
    std::vector<double> wallMs, cpuMs;
    for (const FrameRecord& record : records) {
        wallMs.push_back(record.took.wallMs);
        cpuMs.push_back(record.took.cpuMs);
    }
    for (const auto& [clock, stats] : {std::pair{"wall", statsOf(wallMs)}, std::pair{"CPU ", statsOf(cpuMs)}})
        say("frames\t%-30s %s %5zu frames %7.1f fps  median %7.3f ms  p99 %7.3f ms  max %8.3f ms  p99/median %.2f\n",
            name, clock, stats.frames, 1000 / stats.meanMs, stats.medianMs, stats.p99Ms, stats.maxMs,
            stats.p99Ms / stats.medianMs);
}

void reportFrames()
{
    // Steady state: each stretch of the timeline without its first second, where the driver
    // builds its code for the new scenes.
    std::vector<FrameRecord> all, titles, flyby;
    std::uint32_t previousMask = 0;
    long inStretch = 0;
    for (std::size_t i = 1; i < frameRecordCount; ++i) {  // frame 1 waited for the start-up
        const FrameRecord& record = frameRecords[i];
        all.push_back(record);
        inStretch = record.mask == previousMask ? inStretch + 1 : 0;
        previousMask = record.mask;
        if (inStretch < long(options.framesPerSecond)) continue;
        (record.mask & quadGridBit ? titles : flyby).push_back(record);
    }
    say("frames\tdrawn at %ldx%ld into %s, %s, %u frames per timeline second\n", std::lround(640 * options.scale),
        std::lround(480 * options.scale), options.direct ? "the window itself" : "the off-screen frame buffer",
        options.fullscreen ? "fullscreen" : "windowed", options.framesPerSecond);
    say("frames\t(fps: frames per second of that clock; CPU: processor time of the process, all threads)\n");
    sayStats("whole run", all);
    sayStats("steady: quad grid and titles", titles);
    sayStats("steady: flyby pan", flyby);

    if (frame >= options.countFrom + countedFrames) {
        say("allocations\t%llu heap allocations in frames %ld to %ld, by caller:\n",
            static_cast<unsigned long long>(countedAllocations), options.countFrom,
            options.countFrom + countedFrames - 1);
        allocCounter::report(reportFile);
    }
    if (heapSampleCount > 2) {
        // From the first second on, after the driver has built the code for the first scenes.
        const HeapSample& first = heapSamples[1];
        std::size_t low = first.bytes, high = first.bytes;
        std::int64_t ourLow = first.ourBytes, ourHigh = first.ourBytes;
        for (std::size_t i = 1; i < heapSampleCount; ++i) {
            low = std::min(low, heapSamples[i].bytes);
            high = std::max(high, heapSamples[i].bytes);
            ourLow = std::min(ourLow, heapSamples[i].ourBytes);
            ourHigh = std::max(ourHigh, heapSamples[i].ourBytes);
        }
        constexpr double mib = 1048576.0;
        say("heap\twhole process: %.2f MiB after start-up; from 1 s to the end between %.2f and %.2f MiB, "
            "at the end %.2f MiB\n",
            heapSamples[0].bytes / mib, low / mib, high / mib, heapSamples[heapSampleCount - 1].bytes / mib);
        say("heap\twhole process, each second of the timeline (MiB):");
        for (std::size_t i = 0; i < heapSampleCount; ++i)
            say(" %.2f", heapSamples[i].bytes / mib);
        say("\n");
        say("heap\tour own code: %.3f MiB after start-up; from 1 s to the end between %.3f and %.3f MiB; "
            "peak of the run %.3f MiB\n",
            heapSamples[0].ourBytes / mib, ourLow / mib, ourHigh / mib, allocCounter::ourPeakHeapBytes() / mib);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    say("memory\tpeak resident %.1f MiB\n", usage.ru_maxrss / 1024.0);
}

// ---- options --------------------------------------------------------------------------------

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: demo_probe startup [--scale N|auto]\n"
                 "       demo_probe frames [--fullscreen] [--direct] [--fps N] [--count-from N] [--until SECONDS] "
                 "[--scale N]\n");
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options parsed;
    if (argc < 2) usage();
    if (std::strcmp(argv[1], "frames") == 0) {
        parsed.mode = Mode::frames;
        parsed.fullscreen = false;
    } else if (std::strcmp(argv[1], "startup") != 0) {
        usage();
    }
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--fullscreen")
            parsed.fullscreen = true;
        else if (option == "--direct")
            parsed.direct = true;
        else if (option == "--fps" && valued)
            parsed.framesPerSecond = unsigned(std::clamp(std::atoi(argv[++i]), 1, int(maxFramesPerSecond)));
        else if (option == "--count-from" && valued)
            parsed.countFrom = std::max(1L, std::atol(argv[++i]));
        else if (option == "--until" && valued)
            parsed.untilSeconds = std::atof(argv[++i]);
        else if (option == "--scale" && valued && parsed.mode == Mode::startUp && std::strcmp(argv[i + 1], "auto") == 0)
            parsed.scale = platform::fitRenderScale, ++i;
        else if (option == "--scale" && valued)
            parsed.scale = std::clamp(std::atof(argv[++i]), 1.0, 4.0);
        else
            usage();
    }
    return parsed;
}

}  // namespace

// ---- the wrappers ---------------------------------------------------------------------------

extern "C" {

bool __wrap__ZN10demosystem8platform9initSoundEiij(int mixRateHz, int channels, unsigned flags)
{
    const Moment began = now();
    const bool result = __real__ZN10demosystem8platform9initSoundEiij(mixRateHz, channels, flags);
    addPhase("sound init", began);
    return result;
}

platform::SoundStream* __wrap__ZN10demosystem8platform15openSoundStreamEPKcji(const char* path, unsigned mode,
                                                                              int length)
{
    const Moment began = now();
    platform::SoundStream* stream = __real__ZN10demosystem8platform15openSoundStreamEPKcji(path, mode, length);
    addPhase("sound stream open", began);
    return stream;
}

int __wrap__ZN10demosystem8platform15playSoundStreamEiPNS0_11SoundStreamE(int channel, platform::SoundStream* stream)
{
    const Moment began = now();
    const int result = __real__ZN10demosystem8platform15playSoundStreamEiPNS0_11SoundStreamE(channel, stream);
    addPhase("sound stream play", began);
    return result;
}

void __wrap__ZN10demosystem11ImageLoader11loadTextureEjPKci(ImageLoader* loader, GLuint name, const char* path,
                                                            int slot)
{
    const Moment began = now();
    __real__ZN10demosystem11ImageLoader11loadTextureEjPKci(loader, name, path, slot);
    addPhase(std::string("picture ") + path, began);
}

void __wrap__Z20GenerateBoltTexturesPKj(const GLuint* names)
{
    const Moment began = now();
    __real__Z20GenerateBoltTexturesPKj(names);
    addPhase("bolts", began);
}

void __wrap__ZN10demosystem8platform11swapBuffersEPNS0_11DrawSurfaceE(platform::DrawSurface* surface)
{
    __real__ZN10demosystem8platform11swapBuffersEPNS0_11DrawSurfaceE(surface);
    if (options.mode == Mode::frames) return frameShown();
    static bool first = true;
    if (!first) return;
    first = false;
    reportStartUp(now());
    platform::postQuitMessage(0);
}

// Without frame buffer objects the platform layer draws into the window itself.
void* __wrap_SDL_GL_GetProcAddress(const char* name)
{
    if (options.direct && std::strcmp(name, "glGenFramebuffers") == 0) return nullptr;
    return __real_SDL_GL_GetProcAddress(name);
}

}  // extern "C"

int main(int argc, char** argv)
{
    atMain = now();
    if (const char* launched = std::getenv("DEMO_PROBE_LAUNCHED_MS")) launchedMs = std::atof(launched);
    options = parse(argc, argv);
    // Started by startup_bench: the report goes into its pipe.
    if (launchedMs && fcntl(3, F_GETFD) != -1) reportFile = fdopen(3, "w");
    phases.reserve(64);

    platform::requestRenderScale(options.scale);
    ProgramOptions program;
    program.fullscreen = options.fullscreen ? 1 : 0;
    program.startUp = options.mode == Mode::startUp ? startUpTimed : framesStartUp;
    DemoSystem& system = assembleProgram(kelvador, program);
    if (options.mode == Mode::frames) {
        boltSeed = 1;
        drivenClock = DrivenClock{{options.framesPerSecond, productionSeconds}};
        drivenClock.moveTo(0);
    }
    const int result = runGuarded(system);
    if (options.mode == Mode::frames) reportFrames();
    std::fflush(reportFile);
    return result;
}

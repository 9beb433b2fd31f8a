// present_bench: what showing a frame costs, through our platform layer, with the off-screen frame
// buffer and its scaled copy to the window (the display design) against drawing straight into the
// window (the layer's own path for drivers without frame buffer objects), windowed at 640 × 480 and
// fullscreen on the screen there is. Each iteration clears the frame, swaps and waits for the
// driver, so the frame's content costs the same on both sides and the difference is the copy.
//
// Times are the processor time of the whole process (llvmpipe copies on its own threads), read by
// hand: Google Benchmark's own CPU time counts only the calling thread.
//
//   present_bench [BENCHMARK OPTIONS]     with a display; bench/presentation.sh runs it

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>

#include "bench/moment.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"
#include "platform/seam.h"

using namespace demosystem;

extern "C" void* __real_SDL_GL_GetProcAddress(const char* name);

namespace {

bool drawIntoWindow = false;

long ignoreMessages(platform::Window*, const platform::Message&) { return 0; }

// A 640 × 480 frame with a 32-bit colour and 16-bit depth format, as the demo asks for.
void present(benchmark::State& state, bool fullscreen, bool direct)
{
    drawIntoWindow = direct;
    if (!platform::registerWindowClass(ignoreMessages)) return state.SkipWithError("no display");
    platform::Window* window = platform::createWindow("present_bench", 640, 480, fullscreen);
    platform::DrawSurface* surface = window ? platform::getDrawSurface(window) : nullptr;
    if (surface) platform::setPixelFormat(surface, {32, 16, true});
    platform::GLContext* context = surface ? platform::createContext(surface) : nullptr;
    if (!context || !platform::makeCurrent(surface, context)) return state.SkipWithError("no OpenGL context");
    platform::showWindow(window);

    platform::Message message;
    for (auto _ : state) {
        while (platform::peekMessage(message)) {}
        const double beganMs = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::swapBuffers(surface);
        glFinish();
        state.SetIterationTime((clockMs(CLOCK_PROCESS_CPUTIME_ID) - beganMs) / 1e3);
    }

    platform::makeCurrent(surface, nullptr);
    platform::deleteContext(context);
    platform::releaseDrawSurface(window, surface);
    platform::destroyWindow(window);
    if (fullscreen) platform::restoreDisplayMode();
    platform::unregisterWindowClass();
}

}  // namespace

// Without frame buffer objects the platform layer draws into the window itself.
extern "C" void* __wrap_SDL_GL_GetProcAddress(const char* name)
{
    if (drawIntoWindow && std::strcmp(name, "glGenFramebuffers") == 0) return nullptr;
    return __real_SDL_GL_GetProcAddress(name);
}

BENCHMARK_CAPTURE(present, windowed_frame_buffer, false, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, windowed_into_window, false, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, fullscreen_frame_buffer, true, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, fullscreen_into_window, true, true)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

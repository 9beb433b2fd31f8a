// seek_bench: what the developer mode's transport costs, in the demo system on a hidden window.
//  - a seek to each of a table of moments, forward and back, from its request to the frame
//    drawn (glFinish): the target is under one second on the software renderer;
//  - a frame only advanced (a seek's step), a snapshot's copy and the overlay: the developer
//    mode's cost per frame while playing, against a drawn frame.

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/platform/events.h"
#include "demosystem/program/program.h"
#include "demosystem/transport/transport.h"
#include "platform/seam.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/sequencer.h"
#include "transport/devOverlay.h"

using namespace demosystem;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Seconds to seek to, in this order: far forward, back, across the handover both ways, the ends.
constexpr double seekTable[] = {29.5, 1, 17, 19, 5, 25, 0, 30, 12.5, 29.9};

Transport transport;

void startUp(char* title)
{
    productionStartUp(title);
    transport.begin(kelvador);
}

void measure(char*)
{
    std::vector<double> seeks;
    for (const double seconds : seekTable) {
        const auto start = Clock::now();
        transport.show(transport.frameAt(seconds));
        glFinish();
        seeks.push_back(millisecondsSince(start));
        std::fprintf(stderr, "seek to %5.2f s: %7.2f ms\n", seconds, seeks.back());
    }
    std::sort(seeks.begin(), seeks.end());
    std::fprintf(stderr, "seeks: median %.2f ms, worst %.2f ms (target: under 1000 ms)\n", seeks[seeks.size() / 2],
                 seeks.back());

    // Drawn frames, one after the other, from the start of the flyby.
    constexpr int frames = 120;
    transport.show(transport.frameAt(18));
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        transport.show(transport.frame() + 1);
    glFinish();
    const double drawn = millisecondsSince(start) / frames;

    // The frames of the whole production only advanced, from its first frame on.
    transport.show(1);
    const ProductionState first = production;
    const ExactClock clock{Transport::framesPerSecond, productionSeconds};
    start = Clock::now();
    for (long frame = 2; frame <= transport.lastFrame(); ++frame)
        runFrame(clock.ticksOf(frame), FrameWork::AdvanceOnly);
    const double advanced = millisecondsSince(start) / double(transport.lastFrame() - 1);
    production = first;

    // The overlay as the developer mode draws it after each frame, three lines of text.
    const char* const lines[] = {"TIME 12.345  FPS 59.9", "MASK 44", "LOOP [11.017 12.017]"};
    glFinish();
    start = Clock::now();
    for (int i = 0; i < frames; ++i)
        drawOverlayText(lines, 3, 640, 480);
    glFinish();
    const double overlay = millisecondsSince(start) / frames;

    constexpr int copies = 100000;
    std::vector<ProductionState> snapshots(64);
    start = Clock::now();
    for (int i = 0; i < copies; ++i) {
        snapshots[std::size_t(i) % snapshots.size()] = production;
        asm volatile("" : : "r"(snapshots.data()) : "memory");  // every copy is made
    }
    const double copy = millisecondsSince(start) / copies;

    std::fprintf(stderr, "overlay %.3f ms a frame\n", overlay);
    std::fprintf(stderr,
                 "drawn frame %.3f ms; frame only advanced %.2f us; snapshot (%zu bytes) %.1f ns, one per 60 frames\n",
                 drawn, advanced * 1e3, sizeof(ProductionState), copy * 1e6);
    platform::postQuitMessage(0);
}

}  // namespace

int main()
{
    boltSeed = 1;
    platform::seam::keepWindowHidden(true);
    DemoSystem& system = assembleProgram(kelvador, {640, 480, 0, startUp});
    system.frameCallback = measure;
    return runGuarded(system);
}

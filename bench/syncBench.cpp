// sync_bench: what reading sync tracks costs a frame (Google Benchmark). A production of 32
// tracks with 256 keys each, every interpolation among them, reads all of its tracks at the row
// of each frame of a 60-frame-a-second run, as a production's frame does; a second case reads one
// track. Each also counts the heap allocations of its frames, which must stay 0.
//   bench/sync.sh [BENCHMARK OPTIONS]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/allocCounter.h"
#include "demosystem/log/log.h"
#include "demosystem/sync/tracks.h"

namespace {

using namespace demosystem::sync;

constexpr unsigned trackCount = 32;
constexpr std::uint32_t keysPerTrack = 256;
constexpr std::uint32_t rowsBetweenKeys = 8;

std::vector<const Track*> makeTracks(TrackSet& tracks)
{
    std::vector<const Track*> made;
    for (unsigned t = 0; t < trackCount; ++t) {
        Track& track = tracks.track("group:track" + std::to_string(t));
        for (std::uint32_t k = 0; k < keysPerTrack; ++k)
            track.setKey({k * rowsBetweenKeys, float(k % 7) - 3, Interpolation((k + t) % interpolationCount)});
        made.push_back(&track);
    }
    return made;
}

void readTracks(benchmark::State& state, unsigned reading)
{
    demosystem::setLogSink([](const demosystem::LogLine&) {});  // the missing files' lines
    TrackSet tracks("/nonexistent");
    const std::vector<const Track*> made = makeTracks(tracks);
    demosystem::setLogSink({});
    const Tempo tempo{125, 8};
    const double lastSecond = tempo.secondsAt(keysPerTrack * rowsBetweenKeys);
    long frame = 0;
    float sum = 0;
    std::uint64_t frames = 0;
    allocCounter::start();
    for (auto _ : state) {
        const double row = tempo.rowAt(double(frame) / 60);
        for (unsigned t = 0; t < reading; ++t)
            sum += made[t]->valueAt(row);
        frame = double(frame + 1) / 60 > lastSecond ? 0 : frame + 1;
        ++frames;
    }
    allocCounter::stop("sync_bench (our code)");
    benchmark::DoNotOptimize(sum);
    state.counters["allocations"] = double(allocCounter::count());
    state.counters["frames"] = double(frames);
}

void allTracks(benchmark::State& state) { readTracks(state, trackCount); }
void oneTrack(benchmark::State& state) { readTracks(state, 1); }

}  // namespace

BENCHMARK(allTracks);
BENCHMARK(oneTrack);
BENCHMARK_MAIN();

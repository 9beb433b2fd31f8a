// The music follows the transport: after the sound layer moves the playing soundtrack to a
// position (a seek, a loop) or resumes it, the audio written is the soundtrack from that
// position, within one frame at 60 frames a second. Measured with SDL's disk audio driver, which
// writes what it plays to a file, against the soundtrack decoded whole by the same mixer.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "demosystem/platform/sound.h"
#include "tests/support/tempFolder.h"

using namespace demosystem;

namespace {

constexpr int rate = 44100;
constexpr long oneFrame = rate / 60;         // samples per channel in a frame at 60 fps
constexpr long searchSpan = rate / 10;       // offsets tried either side of the expected one
constexpr long comparedSamples = rate / 10;  // samples per channel compared at each offset
constexpr long silentRun = rate / 20;        // a pause shows as at least this much silence
const char soundtrack[] = "data/soundtrack.mp3";

using Samples = std::vector<std::int16_t>;  // interleaved stereo

Samples readSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Samples samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

// The first sample (per channel) after the last run of silence, or -1 if there is none.
long afterLastSilence(const Samples& written)
{
    const long frames = long(written.size() / 2);
    long run = 0, after = -1;
    for (long i = 0; i < frames; ++i) {
        if (written[2 * i] == 0 && written[2 * i + 1] == 0) {
            ++run;
        } else {
            if (run >= silentRun) after = i;
            run = 0;
        }
    }
    return after;
}

// Where in the soundtrack the written audio from `start` on comes from: the offset (samples per
// channel) nearest `expected` at which the two differ least.
long sourceOf(const Samples& written, long start, const Samples& decoded, long expected)
{
    long best = -1;
    double bestDifference = std::numeric_limits<double>::max();
    for (long offset = expected - searchSpan; offset <= expected + searchSpan; ++offset) {
        if (offset < 0 || std::size_t(2 * (offset + comparedSamples)) > decoded.size()) continue;
        double difference = 0;
        for (long i = 0; i < 2 * comparedSamples; ++i)
            difference += std::abs(written[std::size_t(2 * start + i)] - decoded[std::size_t(2 * offset + i)]);
        if (difference < bestDifference) bestDifference = difference, best = offset;
    }
    return best;
}

struct Move {
    const char* what;
    double playSeconds;    // played from the start first
    double targetSeconds;  // moved to while paused; below 0: resumed where it was paused
};

void PrintTo(const Move& move, std::ostream* out) { *out << move.what; }

class MusicFollows : public testing::TestWithParam<Move> {};

TEST_P(MusicFollows, WithinOneFrameOfTheProductionsTime)
{
    const Move& move = GetParam();
    const TempFolder folder;
    const std::string written = folder.path() + "/written.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", written.c_str(), 1);
    ASSERT_TRUE(platform::initSound(rate, 32, platform::soundKeepPlayingUnfocused));

    Mix_Chunk* whole = Mix_LoadWAV(soundtrack);
    ASSERT_NE(whole, nullptr) << Mix_GetError();
    const auto* first = reinterpret_cast<const std::int16_t*>(whole->abuf);
    const Samples decoded(first, first + whole->alen / sizeof(std::int16_t));
    Mix_FreeChunk(whole);

    platform::SoundStream* stream = platform::openSoundStream(soundtrack, platform::soundLoopOff, 0);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(platform::playSoundStream(platform::soundAnyChannel, stream), 0);
    SDL_Delay(Uint32(move.playSeconds * 1000));
    platform::pauseSoundStream(stream, true);
    const double pausedAt = platform::soundStreamPosition(stream);
    SDL_Delay(300);
    if (move.targetSeconds >= 0) {
        ASSERT_TRUE(platform::setSoundStreamPosition(stream, move.targetSeconds));
    }
    platform::pauseSoundStream(stream, false);
    SDL_Delay(500);
    platform::closeSound();

    const Samples output = readSamples(written);
    const long resumed = afterLastSilence(output);
    ASSERT_GT(resumed, 0) << "no pause in the written audio";
    ASSERT_LE(std::size_t(2 * (resumed + comparedSamples)), output.size());
    const double target = move.targetSeconds >= 0 ? move.targetSeconds : pausedAt;
    const long expected = std::lround(target * rate);
    const long source = sourceOf(output, resumed, decoded, expected);
    EXPECT_NEAR(double(source), double(expected), double(oneFrame))
        << "resumed " << double(source - expected) / rate * 1000 << " ms away from " << target << " s";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moves, MusicFollows, testing::Values(
    Move{"SeekForward",          0.3, 12.5},
    Move{"SeekBack",             1.5, 0.75},
    Move{"LoopBackToTheStart",   0.5, 0},
    Move{"ResumeWhereItPaused",  0.8, -1}),
    [](const testing::TestParamInfo<Move>& info) { return info.param.what; });
// clang-format on

}  // namespace

// The video encoder with the real ffmpeg: file names that look like something else to ffmpeg
// are still only file names, and a sound track cut at the video's end fades out instead of
// stopping at full level.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "demosystem/capture/videoEncoder.h"
#include "tests/support/tempFolder.h"

using namespace demosystem;

namespace {

std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

constexpr int sampleRate = 44100;

// A mono 16-bit WAV file of a steady tone at half of full scale.
std::string toneWav(double seconds)
{
    const std::uint32_t samples = std::uint32_t(seconds * sampleRate);
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(char(value >> (8 * i)));
    };
    wav += "RIFF";
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(sampleRate, 4), put(sampleRate * 2, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
        put(std::uint16_t(std::int16_t(16384 * std::sin(2 * M_PI * 440.0 * i / sampleRate))), 2);
    return wav;
}

// The name of the video, and whether it has a sound track (which takes a second ffmpeg run).
class VideoNamed : public testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(VideoNamed, IsWrittenUnderThatNameAndNothingElseIsLeft)
{
    TempWorkingFolder folder;
    const auto& [name, withSound] = GetParam();
    const std::string sound = withSound ? name + ".wav" : "";
    if (withSound) folder.write(sound, toneWav(1.0));
    VideoEncoder encoder;
    std::string error;
    ASSERT_TRUE(encoder.start(name, 16, 16, 10, sound, 0, error)) << error;
    const std::vector<std::uint8_t> frame(16 * 16 * 3, 128);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(encoder.addFrame(frame.data(), error)) << error;
    ASSERT_TRUE(encoder.finish(error)) << error;
    EXPECT_GT(std::filesystem::file_size(name), 0u);
    std::set<std::string> expected{name};
    if (withSound) expected.insert(sound);
    EXPECT_EQ(filesIn("."), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, VideoNamed,
                         testing::Combine(testing::Values("plain.mp4", "-y.mp4", "http:clip.mp4"), testing::Bool()),
                         [](const testing::TestParamInfo<VideoNamed::ParamType>& info) {
                             return std::to_string(info.index);
                         });

// The video's sound track, decoded by ffmpeg to mono samples in -1..1.
std::vector<double> soundOf(const std::string& video)
{
    std::vector<double> samples;
    const std::string command = "ffmpeg -v error -nostdin -i file:" + video + " -map 0:a:0 -f s16le -ac 1 -ar " +
                                std::to_string(sampleRate) + " -";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return samples;
    for (std::int16_t sample; std::fread(&sample, sizeof sample, 1, pipe) == 1;)
        samples.push_back(sample / 32768.0);
    pclose(pipe);
    return samples;
}

double rmsOf(const std::vector<double>& samples, double fromSeconds, double toSeconds)
{
    double sum = 0;
    const std::size_t from = std::size_t(fromSeconds * sampleRate), to = std::size_t(toSeconds * sampleRate);
    for (std::size_t i = from; i < to; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / double(to - from));
}

TEST(VideoSound, EndsWithAShortFadeAtTheCut)
{
    TempWorkingFolder folder;
    folder.write("tone.wav", toneWav(3.0));
    VideoEncoder encoder;
    std::string error;
    // One second of video from 0.5 s of a three-second tone: the cut falls in the middle of it.
    ASSERT_TRUE(encoder.start("cut.mp4", 16, 16, 10, "tone.wav", 0.5, error)) << error;
    const std::vector<std::uint8_t> frame(16 * 16 * 3, 128);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(encoder.addFrame(frame.data(), error)) << error;
    ASSERT_TRUE(encoder.finish(error)) << error;

    // The sound may run on a little past the cut in silence: the encoder pads its last block.
    const std::vector<double> sound = soundOf("cut.mp4");
    const double videoSeconds = 1.0;
    ASSERT_GE(double(sound.size()) / sampleRate, videoSeconds - 0.01) << "the sound track lasts as long as the video";
    EXPECT_LE(double(sound.size()) / sampleRate, videoSeconds + 0.05) << "and not longer";
    const double full = 16384 / 32768.0 / std::sqrt(2.0);
    EXPECT_NEAR(rmsOf(sound, 0.2, 0.8), full, 0.05 * full) << "at full level until shortly before the cut";
    EXPECT_LT(rmsOf(sound, videoSeconds - 0.01, videoSeconds), 0.1 * full) << "quiet in the last 10 ms before it";
}

}  // namespace

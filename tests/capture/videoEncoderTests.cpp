// The video encoder with the real ffmpeg: file names that look like something else to ffmpeg
// are still only file names.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/tempFolder.h"
#include "tools/capture/videoEncoder.h"

namespace {

off_t fileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

class VideoNamed : public testing::TestWithParam<std::string> {};

TEST_P(VideoNamed, IsWrittenUnderThatName)
{
    TempWorkingFolder folder;
    const std::string name = GetParam();
    VideoEncoder encoder;
    std::string error;
    ASSERT_TRUE(encoder.start(name, 16, 16, 10, "", 0, error)) << error;
    const std::vector<std::uint8_t> frame(16 * 16 * 3, 128);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(encoder.addFrame(frame.data(), error)) << error;
    ASSERT_TRUE(encoder.finish(error)) << error;
    EXPECT_GT(fileSize(name), 0);
    EXPECT_EQ(fileSize(name + ".part"), -1);
}

INSTANTIATE_TEST_SUITE_P(Names, VideoNamed, testing::Values("plain.mp4", "-y.mp4", "http:clip.mp4"),
                         [](const testing::TestParamInfo<std::string>& info) { return std::to_string(info.index); });

}  // namespace

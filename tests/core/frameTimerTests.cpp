// The frame timer on a counter driven by hand: the frame rate always follows the real gap,
// while a gap over one second counts as almost no time.

#include <gtest/gtest.h>

#include "demosystem/core/frameTimer.h"
#include "platform/seam.h"

using namespace demosystem;

namespace {

constexpr double unchanged = 0.25;  // what frameSeconds held before the measured frame

// One gap between two counter readings, with the rate `measureFrame` must return and the value it
// must leave in `frameSeconds`.
struct FrameCase {
    const char* name;
    std::int64_t ticksPerSecond;
    std::int64_t firstReading;
    std::int64_t secondReading;
    double framesPerSecond;
    double frameSeconds;
};

class FrameTimerCase : public testing::TestWithParam<FrameCase> {
protected:
    void TearDown() override { platform::seam::reset(); }
};

TEST_P(FrameTimerCase, MeasuresTheGapBetweenTwoReadings)
{
    const FrameCase& c = GetParam();
    FrameTimer timer;
    platform::seam::setCounter(c.firstReading, c.ticksPerSecond);
    timer.readFrequency();
    // This first call only stores `firstReading` as the current ticks; the second call moves it to
    // `previousTicks` and measures against it.
    timer.measureFrame();
    // Set after the first call, which may itself write the field, so a value still at 0.25 later
    // shows that the second call left it alone.
    timer.frameSeconds = unchanged;

    platform::seam::setCounter(c.secondReading, c.ticksPerSecond);
    EXPECT_DOUBLE_EQ(timer.measureFrame(), c.framesPerSecond);
    EXPECT_DOUBLE_EQ(timer.frameSeconds, c.frameSeconds);
    EXPECT_EQ(timer.previousTicks, c.firstReading);
    EXPECT_EQ(timer.currentTicks, c.secondReading);
}

INSTANTIATE_TEST_SUITE_P(Gaps, FrameTimerCase,
                         testing::Values(FrameCase{"SixtiethOfASecond", 6000, 100, 200, 60.0, 1.0 / 60},
                                         FrameCase{"EqualReadings", 1000, 5000, 5000, 0.0, unchanged},
                                         FrameCase{"ExactlyOneSecond", 1000, 0, 1000, 1.0, 1.0},
                                         FrameCase{"OneAndAHalfSeconds", 1000, 0, 1500, 1.0 / 1.5, 1e-7},
                                         FrameCase{"CounterGoesBackwards", 1000, 1000, 900, -10.0, -0.1},
                                         FrameCase{"NoCounterFrequency", 0, 0, 1000, 0.0, unchanged}),
                         [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

}  // namespace

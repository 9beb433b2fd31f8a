// The order of the production's start-up, made visible: the soundtrack starts before the pictures
// load, and the production clock starts after them, so that the loading time never counts
// towards the 30 seconds.
//
// The counter is driven by hand and frozen, except that every progress report of the image
// loader moves it on by a whole second: loading the pictures "takes" minutes on that clock. A
// clock started before the pictures would find its first frame minutes late and end the
// production at once.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/events.h"
#include "platform/seam.h"
#include "productions/kelvador/production.h"

using namespace demosystem;

namespace {

constexpr std::int64_t ticksPerSecond = 1000;
constexpr int framesBeforeTheTestQuits = 3;

std::int64_t counter = 0;
int progressReports = 0;
bool musicPlayingWhenPicturesLoad = false;
bool musicPlayingAfterStartUp = false;
int framesDrawn = 0;

void loadingTakesASecondPerReport(float, int)
{
    if (progressReports++ == 0) musicPlayingWhenPicturesLoad = Mix_PlayingMusic() != 0;
    counter += ticksPerSecond;
    platform::seam::setCounter(counter, ticksPerSecond);
}

void startUp(char* title)
{
    productionStartUp(title);
    musicPlayingAfterStartUp = Mix_PlayingMusic() != 0;
}

// The production posts its own quit request once its clock passes 30 seconds.
void frame(char* title)
{
    productionFrame(title);
    if (++framesDrawn == framesBeforeTheTestQuits) platform::postQuitMessage(0);
}

class StartUpOrder : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::seam::recordMessageBoxes([](const char*, const char*, platform::MessageIcon) {});
        platform::seam::setCounter(counter, ticksPerSecond);
        meshObject = new MeshObject;
        demoSystem = new DemoSystem(640, 480, 32, 16, 0, "demo", "");
        imageLoader = new ImageLoader;
        imageLoader->progressCallback = loadingTakesASecondPerReport;
        demoSystem->startUpCallback = startUp;
        demoSystem->frameCallback = frame;
        result = demoSystem->run();
        platform::seam::reset();
    }

    static inline int result = -1;
};

TEST_F(StartUpOrder, TheClockStartsAfterThePicturesSoLoadingTimeDoesNotCount)
{
    ASSERT_EQ(result, 0);
    ASSERT_GT(progressReports, 30) << "the pictures should load with progress reports, a second each";
    EXPECT_EQ(framesDrawn, framesBeforeTheTestQuits)
        << "the production ended after " << framesDrawn << " frame(s): its clock counted the " << progressReports
        << " seconds of loading";
}

TEST_F(StartUpOrder, TheSoundtrackPlaysBeforeThePicturesLoad)
{
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(musicPlayingAfterStartUp) << "no soundtrack at all: is data/soundtrack.mp3 there?";
    EXPECT_TRUE(musicPlayingWhenPicturesLoad) << "the soundtrack started only after the pictures";
}

}  // namespace

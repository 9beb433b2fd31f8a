// The start-up with the real data files, and with small pictures of its own where a load fails.

#include <GL/gl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/clock.h"
#include "demosystem/platform/messageBox.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/textures.h"
#include "tests/production/productionFixture.h"

using namespace demosystem;

namespace {

class StartUp : public ProductionTest {
protected:
    const ScopedAudioDriver silent{"dummy"};

    // Runs the start-up and returns what it printed; every message box fails the test.
    std::string startUp()
    {
        platform::onMessageBox([](const char* caption, const char* text, platform::MessageIcon) {
            ADD_FAILURE() << "message box " << caption << ": " << text;
        });
        const LogRecorder recorder;
        productionStartUp(appTitle);
        return recorder.text();
    }
};

std::string loadLine(const char* path, GLuint name)
{
    return std::string("(imlo) loading file: ") + path + " into texture " + std::to_string(name) + "\n";
}

}  // namespace

TEST_F(StartUp, GeneratesTheNamesInOrderLoadsEveryPictureAndStartsTheClockLast)
{
    ASSERT_TRUE(ready());
    counterTicks = 777;
    platform::driveCounter(counterTicks, ticksPerSecond);
    const std::string output = startUp();

    // Generated one after the other in the table's order; the last two title slots get none.
    std::vector<GLuint> names(layerTextures, layerTextures + layerTextureCount);
    names.insert(names.end(), boltTextures, boltTextures + boltTextureCount);
    names.insert(names.end(), {illumTexture, logoTexture, spareTexture, flybyTexture});
    names.insert(names.end(), titleTextures, titleTextures + titleTextureCount);
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1], names[i]) << "name " << i;
    EXPECT_NE(names[0], 0u);
    EXPECT_EQ(titleTextures[8], 0u);
    EXPECT_EQ(titleTextures[9], 0u);

    const std::pair<const char*, GLuint> loads[] = {
        {"data/kelvador.png", titleTextures[0]},
        {"data/credits.png", titleTextures[1]},
        {"data/text/get_ready.png", titleTextures[2]},
        {"data/text/for_a.png", titleTextures[3]},
        {"data/text/world.png", titleTextures[4]},
        {"data/text/premiere.png", titleTextures[5]},
        {"data/text/behold.png", titleTextures[6]},
        {"data/text/first_2d.png", titleTextures[7]},
        {"data/text/take_that.png", 0},
        {"data/text/flyby_ever.png", 0},
        {"data/illum.png", illumTexture},
        {"data/flyby.jpg", flybyTexture},
    };
    std::size_t after = 0;
    for (const auto& [path, name] : loads) {
        const std::size_t at = output.find(loadLine(path, name), after);
        ASSERT_NE(at, std::string::npos) << "no load of " << path << " into " << name << " after the ones before";
        after = at;
    }
    EXPECT_EQ(output.find("sorry"), std::string::npos) << output;

    // The ninth title shows the default texture object, which holds the last picture loaded into it.
    GLuint check = 0;
    glGenTextures(1, &check);
    {
        const LogRecorder quiet;
        imageLoader->loadTexture(check, "data/text/flyby_ever.png", 0);
    }
    EXPECT_EQ(textureImage(0), textureImage(check));

    GLfloat backLight[4] = {};
    glGetLightfv(GL_LIGHT1, GL_POSITION, backLight);
    EXPECT_EQ(std::vector<GLfloat>(backLight, backLight + 4), (std::vector<GLfloat>{10, 10, -20, 1}));
    GLint blendSource = 0;
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    EXPECT_EQ(blendSource, GL_SRC_COLOR);

    EXPECT_EQ(production.sceneMask, quadGridBit | titleZoomBit);
    EXPECT_EQ(production.elapsedTime, 0.0f);
    EXPECT_EQ(production.lastCount, 777);
    EXPECT_EQ(production.counterFrequency, double(ticksPerSecond));
}

TEST_F(StartUp, AnUnreadableLastTitleLeavesThePictureBeforeIt)
{
    ASSERT_TRUE(ready());
    TempWorkingFolder folder;
    folder.write("data/text/take_that.png", flatBmp(4, 4, {200, 10, 20}));
    folder.write("data/text/flyby_ever.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    platform::onMessageBox([](const char*, const char*, platform::MessageIcon) {});
    {
        const LogRecorder quiet;
        productionStartUp(appTitle);
    }

    const std::vector<unsigned char> ninthTitle = textureImage(0);
    ASSERT_EQ(ninthTitle.size(), 4u * 4u * 4u);
    EXPECT_EQ(std::vector<unsigned char>(ninthTitle.begin(), ninthTitle.begin() + 4),
              (std::vector<unsigned char>{200, 10, 20, 255}));
    EXPECT_EQ(production.sceneMask, quadGridBit | titleZoomBit);
}

// The developer mode's picture reload on a real OpenGL context: a title card replaced on disk is
// in its texture once the watcher has seen the change; one saved half or removed leaves the
// texture as it was, with one console line saying so.

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demosystem/capture/pictureFiles.h"
#include "demosystem/core/demoSystem.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/transport/pictureReload.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/textures.h"
#include "tests/production/productionFixture.h"

using namespace demosystem;

namespace {

const char card[] = "data/kelvador.png";  // the first title card
// An 8 × 8 PNG of one colour.
std::vector<unsigned char> flatPng(Rgb colour)
{
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 64; ++i)
        rgb.insert(rgb.end(), {std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b)});
    return encodePng({rgb.data(), 8, 8, 3, false});
}

// A 64 × 64 PNG of noise, which compresses so badly that half the file ends within its rows.
std::vector<unsigned char> noisePng()
{
    std::vector<std::uint8_t> rgb;
    std::uint32_t noise = 1;
    for (int i = 0; i < 64 * 64 * 3; ++i) {
        noise = noise * 1664525u + 1013904223u;
        rgb.push_back(std::uint8_t(noise >> 24));
    }
    return encodePng({rgb.data(), 64, 64, 3, false});
}

struct Change {
    const char* name;
    void (*make)(const TempFolder& folder);
    bool loads;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class PictureReload : public ProductionTest, public testing::WithParamInterface<Change> {};
using PictureReloadOfASharedTexture = ProductionTest;

TEST_P(PictureReload, ChangesTheTextureOnlyWithAPictureThatReadsWhole)
{
    ASSERT_TRUE(ready());
    TempWorkingFolder folder;
    folder.write(card, flatBmp(4, 4, {200, 10, 20}));
    folder.write("data/text/for_a.png", flatBmp(4, 4, {1, 2, 3}));
    platform::onMessageBox([](const char*, const char*, platform::MessageIcon) {});
    const ScopedAudioDriver silent("dummy");
    {
        const LogRecorder quiet;
        productionStartUp(appTitle);
    }
    const std::vector<unsigned char> before = textureImage(titleTextures[0]);

    PictureWatcher watcher;
    ASSERT_TRUE(watcher.start(kelvador));
    GetParam().make(folder);
    std::string console;
    int reloaded = 0;
    {
        const LogRecorder recorder;
        reloaded = reloadOnceSeen(watcher);
        console = recorder.text();
    }
    EXPECT_EQ(reloaded, 1);

    const std::string loading =
        "(imlo) loading file: data/kelvador.png into texture " + std::to_string(titleTextures[0]);
    EXPECT_EQ(console.rfind(loading, 0), 0u) << console;
    const std::string refusal = "(dev) data/kelvador.png could not be loaded again; the picture stays as it was\n";
    const std::vector<unsigned char> after = textureImage(titleTextures[0]);
    if (GetParam().loads) {
        ASSERT_EQ(after.size(), 8u * 8u * 4u);
        EXPECT_EQ(std::vector<unsigned char>(after.begin(), after.begin() + 4),
                  (std::vector<unsigned char>{10, 200, 30, 255}));
        EXPECT_EQ(console.find("(dev)"), std::string::npos) << console;
    } else {
        EXPECT_EQ(after, before);
        EXPECT_EQ(console.size() - console.rfind(refusal), refusal.size()) << console;
        EXPECT_EQ(console.find("(dev)"), console.rfind("(dev)")) << "one line: " << console;
    }
}

// The eighth and ninth title slots share the default texture, where the ninth's picture is what
// the start-up leaves: a change to the eighth's file loads both again, so that stays so.
TEST_F(PictureReloadOfASharedTexture, KeepsThePictureTheStartUpLeavesOnTop)
{
    ASSERT_TRUE(ready());
    TempWorkingFolder folder;
    folder.write("data/text/take_that.png", flatBmp(4, 4, {200, 10, 20}));
    folder.write("data/text/flyby_ever.png", flatBmp(4, 4, {20, 10, 200}));
    platform::onMessageBox([](const char*, const char*, platform::MessageIcon) {});
    const ScopedAudioDriver silent("dummy");
    const LogRecorder quiet;
    productionStartUp(appTitle);
    const std::vector<unsigned char> before = textureImage(0);

    PictureWatcher watcher;
    ASSERT_TRUE(watcher.start(kelvador));
    folder.write("data/text/take_that.png", flatPng({10, 200, 30}));
    EXPECT_EQ(reloadOnceSeen(watcher), 2);
    EXPECT_EQ(textureImage(0), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, PictureReload, testing::Values(
    // As an image editor saves: a new file renamed over the old one.
    Change{"ReplacedByAValidPicture", [](const TempFolder& folder) {
        const std::string written = folder.write("data/kelvador.png.new", flatPng({10, 200, 30}));
        std::rename(written.c_str(), (folder.path() + "/" + card).c_str());
    }, true},
    Change{"SavedHalf", [](const TempFolder& folder) {
        const std::vector<unsigned char> png = flatPng({10, 200, 30});
        folder.write(card, std::vector<unsigned char>(png.begin(), png.begin() + long(png.size() / 2)));
    }, false},
    // Half its rows read: the rest would be black.
    Change{"SavedHalfWithinItsRows", [](const TempFolder& folder) {
        const std::vector<unsigned char> png = noisePng();
        folder.write(card, std::vector<unsigned char>(png.begin(), png.begin() + long(png.size() / 2)));
    }, false},
    Change{"Removed", [](const TempFolder& folder) {
        std::remove((folder.path() + "/" + card).c_str());
    }, false}),
    [](const testing::TestParamInfo<Change>& info) { return info.param.name; });
// clang-format on

}  // namespace

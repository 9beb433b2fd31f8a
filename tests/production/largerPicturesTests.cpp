// The larger pictures on a real OpenGL context drawing at a render scale: above scale 1 the
// start-up loads a picture's larger file where there is one and samples it through mipmaps, and
// the normal file, with a console line, where there is none; at scale 1 nothing of that happens.
// The developer mode's reload follows the same choice, and a picture left to the decoding thread is
// in its texture when its scene asks for it, unless a reload has put a newer one there. Small
// one-colour pictures in a temporary data folder stand for the title cards.

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demosystem/core/demoSystem.h"
#include "demosystem/image/imageLoader.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/platform/window.h"
#include "demosystem/transport/pictureReload.h"
#include "productions/kelvador/production.h"
#include "productions/kelvador/pictures.h"
#include "productions/kelvador/textures.h"
#include "tests/production/productionFixture.h"

using namespace demosystem;

namespace {

const char card[] = "data/kelvador.png";
const char largerCard[] = "data/hires/kelvador.png";
constexpr Rgb cardColour{200, 10, 20};
constexpr Rgb largerColour{10, 200, 30};
const char missingLine[] = "(imlo) no data/hires/kelvador.png for scale ";

// What a texture holds: its full-size level, whether it has smaller ones, how it is sampled.
struct TextureShape {
    GLint width = 0, levelOneWidth = 0, minFilter = 0;
    std::vector<unsigned char> firstPixel;
};

TextureShape shapeOf(GLuint name)
{
    TextureShape shape;
    const std::vector<unsigned char> image = textureImage(name);
    shape.firstPixel.assign(image.begin(), image.begin() + std::min<std::size_t>(4, image.size()));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &shape.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &shape.levelOneWidth);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &shape.minFilter);
    return shape;
}

std::vector<unsigned char> rgba(Rgb colour)
{
    return {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
            static_cast<unsigned char>(colour.b), 255};
}

// The production drawing at a render scale, as the demo and demo-capture run it with --scale.
class LargerPictures : public ProductionTest {
protected:
    const ScopedAudioDriver silent{"dummy"};
    TempWorkingFolder folder;

    // A context at `scale` instead of the fixture's, with the demo system's initial state.
    bool drawAt(double scale)
    {
        gl.reset();
        platform::requestRenderScale(scale);
        gl.emplace(width, height);
        if (!ready()) return false;
        demoSystem->setupInitialState();
        return platform::renderScale() == scale;
    }
    ~LargerPictures() override { platform::requestRenderScale(1); }

    std::string startUp()
    {
        platform::onMessageBox([](const char*, const char*, platform::MessageIcon) {});
        const LogRecorder recorder;
        productionStartUp(appTitle);
        return recorder.text();
    }
};

struct Choice {
    const char* name;
    double scale;
    bool largerOnDisk;
    // What the first title's texture holds afterwards.
    const char* loaded;
    int width;
    bool mipmapped;
    bool saysMissing;
};

void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }

class LargerPictureChoice : public LargerPictures, public testing::WithParamInterface<Choice> {};

TEST_P(LargerPictureChoice, FollowsTheRenderScale)
{
    const Choice& choice = GetParam();
    ASSERT_TRUE(drawAt(choice.scale));
    folder.write(card, flatBmp(4, 4, cardColour));
    if (choice.largerOnDisk) folder.write(largerCard, flatBmp(16, 16, largerColour));
    const std::string console = startUp();

    EXPECT_NE(console.find(std::string("(imlo) loading file: ") + choice.loaded + " into texture " +
                           std::to_string(titleTextures[0]) + "\n"),
              std::string::npos)
        << console;
    const TextureShape shape = shapeOf(titleTextures[0]);
    EXPECT_EQ(shape.width, choice.width);
    EXPECT_EQ(shape.firstPixel, rgba(choice.width == 16 ? largerColour : cardColour));
    EXPECT_EQ(shape.levelOneWidth, choice.mipmapped ? choice.width / 2 : 0);
    EXPECT_EQ(shape.minFilter, choice.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);

    char line[96];
    std::snprintf(line, sizeof line, "%s%g, using %s\n", missingLine, choice.scale, card);
    EXPECT_EQ(console.find(line) != std::string::npos, choice.saysMissing) << console;
    if (choice.scale == 1) {
        EXPECT_EQ(console.find("data/hires/"), std::string::npos) << console;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, LargerPictureChoice, testing::Values(
    //     name                    scale larger  loaded       width mipmapped says missing
    Choice{"ScaleOne",              1,    true,  card,         4,   false,    false},
    Choice{"ScaleOneAndAHalf",      1.5,  true,  largerCard,  16,   true,     false},
    Choice{"ScaleThree",            3,    true,  largerCard,  16,   true,     false},
    Choice{"ScaleThreeNoLarger",    3,    false, card,         4,   true,     true}),
    [](const testing::TestParamInfo<Choice>& info) { return info.param.name; });
// clang-format on

// Above scale 1 the start-up leaves the later titles to the decoding thread: the second title's
// card is not in its texture after the start-up, and is once the title scene asks for it.
TEST_F(LargerPictures, ALateTitleIsInItsTextureWhenItsSceneAsksForIt)
{
    ASSERT_TRUE(drawAt(2));
    folder.write("data/hires/credits.png", flatBmp(16, 16, largerColour));
    startUp();
    EXPECT_EQ(shapeOf(titleTextures[1]).width, 0);

    {
        const LogRecorder quiet;
        needTitlePicture(1);
    }
    const TextureShape shape = shapeOf(titleTextures[1]);
    EXPECT_EQ(shape.width, 16);
    EXPECT_EQ(shape.firstPixel, rgba(largerColour));
    EXPECT_EQ(shape.levelOneWidth, 8);
}

// A 24-bit TGA of one colour without the version 2 footer, as many tools write them: only the wide
// recognition takes it.
std::vector<unsigned char> flatTgaWithoutFooter(int side, Rgb colour)
{
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = bytes[14] = static_cast<unsigned char>(side);
    bytes[16] = 24;
    for (int i = 0; i < side * side; ++i)
        bytes.insert(bytes.end(), {static_cast<unsigned char>(colour.b), static_cast<unsigned char>(colour.g),
                                   static_cast<unsigned char>(colour.r)});
    return bytes;
}

class LatePictureRecognition : public LargerPictures, public testing::WithParamInterface<PictureRecognition> {
protected:
    ~LatePictureRecognition() override { imageLoader->recognition = PictureRecognition::Strict; }
};

// The decoding thread reads with the image loader's recognition, as the start-up's own loads do.
TEST_P(LatePictureRecognition, IsTheImageLoaders)
{
    ASSERT_TRUE(drawAt(2));
    folder.write("data/hires/credits.png", flatTgaWithoutFooter(16, largerColour));
    imageLoader->recognition = GetParam();
    startUp();
    const LogRecorder quiet;
    needTitlePicture(1);
    const bool wide = GetParam() == PictureRecognition::Wide;
    EXPECT_EQ(shapeOf(titleTextures[1]).width, wide ? 16 : 0);
}

INSTANTIATE_TEST_SUITE_P(Recognitions, LatePictureRecognition,
                         testing::Values(PictureRecognition::Strict, PictureRecognition::Wide),
                         [](const auto& info) { return info.param == PictureRecognition::Wide ? "Wide" : "Strict"; });

// A late title's larger card saved again before its scene: the watcher loads the new file, and
// what the decoding thread read of the old one does not cover it when the scene asks for the card.
TEST_F(LargerPictures, ALateTitleSavedAgainBeforeItsSceneShowsTheNewFile)
{
    ASSERT_TRUE(drawAt(2));
    const char largerCredits[] = "data/hires/credits.png";
    constexpr Rgb savedAgain{20, 10, 200};
    folder.write(largerCredits, flatBmp(16, 16, largerColour));
    startUp();
    PictureWatcher watcher;
    ASSERT_TRUE(watcher.start(kelvador));

    int reloaded = 0;
    {
        const LogRecorder quiet;
        latePictures.decode(1);
        folder.write(largerCredits, flatBmp(32, 32, savedAgain));
        reloaded = reloadOnceSeen(watcher);
        needTitlePicture(1);
    }
    EXPECT_EQ(reloaded, 1);

    const TextureShape shape = shapeOf(titleTextures[1]);
    EXPECT_EQ(shape.width, 32);
    EXPECT_EQ(shape.firstPixel, rgba(savedAgain));
}

// The developer mode at scale 2: a change to the larger file is in the texture once the watcher
// has seen it, and with the larger file removed the normal one takes its place, as a start-up now
// would load it.
struct LargerChange {
    const char* name;
    void (*make)(const TempFolder& folder);
    int width;
    Rgb colour;
    bool saysMissing;
};

void PrintTo(const LargerChange& change, std::ostream* out) { *out << change.name; }

class LargerPictureReload : public LargerPictures, public testing::WithParamInterface<LargerChange> {};

TEST_P(LargerPictureReload, LoadsWhatTheScaleChooses)
{
    const LargerChange& change = GetParam();
    ASSERT_TRUE(drawAt(2));
    folder.write(card, flatBmp(4, 4, cardColour));
    folder.write(largerCard, flatBmp(16, 16, largerColour));
    startUp();

    PictureWatcher watcher;
    ASSERT_TRUE(watcher.start(kelvador));
    change.make(folder);
    const LogRecorder recorder;
    const int reloaded = reloadOnceSeen(watcher);
    const std::string console = recorder.text();
    EXPECT_EQ(reloaded, 1);

    const TextureShape shape = shapeOf(titleTextures[0]);
    EXPECT_EQ(shape.width, change.width);
    EXPECT_EQ(shape.firstPixel, rgba(change.colour));
    EXPECT_EQ(shape.levelOneWidth, change.width / 2);
    EXPECT_EQ(console.find(std::string(missingLine) + "2, using data/kelvador.png\n") != std::string::npos,
              change.saysMissing)
        << console;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, LargerPictureReload, testing::Values(
    LargerChange{"LargerSavedAgain", [](const TempFolder& folder) {
        folder.write(largerCard, flatBmp(32, 32, {20, 10, 200}));
    }, 32, {20, 10, 200}, false},
    LargerChange{"LargerRemoved", [](const TempFolder& folder) {
        std::remove((folder.path() + "/" + largerCard).c_str());
    }, 4, cardColour, true}),
    [](const testing::TestParamInfo<LargerChange>& info) { return info.param.name; });
// clang-format on

}  // namespace

// The start-up: the soundtrack, the lights, every texture name of the production, the pictures,
// the bolts, the first scenes, and last the production clock, so that loading does not count
// towards the 30 seconds. The music starts first and runs ahead of the picture by the loading time.

#include "productions/kelvador/production.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/productionPictures.h"
#include "demosystem/platform/messageBox.h"
#include "demosystem/platform/window.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/compositor.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/sequencer.h"
#include "productions/kelvador/startUp.h"
#include "productions/kelvador/textures.h"

using namespace demosystem;

GLuint layerTextures[layerTextureCount] = {};
GLuint boltTextures[boltTextureCount] = {};
GLuint illumTexture = 0;
GLuint logoTexture = 0;
GLuint spareTexture = 0;
GLuint flybyTexture = 0;
GLuint titleTextures[titleSlotCount] = {};

platform::SoundStream* soundStream = nullptr;
bool soundtrackWanted = true;

// Each picture with its larger self in data/hires/, made for the frames of render scales above 1.
// Slots 8 and 9 hold no name of their own: both pictures land in the default texture object, the
// later one replacing the earlier, and that is what the ninth title shows.
// clang-format off
const PictureFile pictureFiles[pictureFileCount] = {
    {"data/kelvador.png",          &titleTextures[0], 0, "data/hires/kelvador.png"},
    {"data/credits.png",           &titleTextures[1], 1, "data/hires/credits.png"},
    {"data/text/get_ready.png",    &titleTextures[2], 2, "data/hires/text/get_ready.png"},
    {"data/text/for_a.png",        &titleTextures[3], 3, "data/hires/text/for_a.png"},
    {"data/text/world.png",        &titleTextures[4], 4, "data/hires/text/world.png"},
    {"data/text/premiere.png",     &titleTextures[5], 5, "data/hires/text/premiere.png"},
    {"data/text/behold.png",       &titleTextures[6], 6, "data/hires/text/behold.png"},
    {"data/text/first_2d.png",     &titleTextures[7], 7, "data/hires/text/first_2d.png"},
    {"data/text/take_that.png",    &titleTextures[8], 8, "data/hires/text/take_that.png"},
    {"data/text/flyby_ever.png",   &titleTextures[9], 9, "data/hires/text/flyby_ever.png"},
    {"data/illum.png",             &illumTexture,     0, "data/hires/illum.png"},
    {"data/flyby.jpg",             &flybyTexture,     0, "data/hires/flyby.jpg"},
};
// clang-format on

LatePictures latePictures;

namespace {

constexpr std::size_t illumPicture = 10;  // the glow of the quad grid, which the first frame shows

const char* const soundErrorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};

constexpr int mixRateHz = 44100;
constexpr int soundChannels = 32;
constexpr unsigned soundtrackMode = platform::soundLoopOff | platform::sound16Bits | platform::soundStereo;
static_assert(soundtrackMode == 81, "play once, 16-bit stereo");

// Sound is optional: say what went wrong and go on silently.
void showSoundError()
{
    platform::showMessageBox("FLONKADONK", soundErrorText(static_cast<int>(platform::lastSoundError())),
                             platform::MessageIcon::None);
}

void setLights()
{
    // Given while the modelview matrix is the identity, so the positions are in eye coordinates.
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1};
    const GLfloat diffuse[] = {1, 1, 1, 1};
    const GLfloat frontPosition[] = {10, 10, 20, 1};
    const GLfloat backPosition[] = {10, 10, -20, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, frontPosition);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, backPosition);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}

void generateTextureNames()
{
    glGenTextures(layerTextureCount, layerTextures);
    glGenTextures(boltTextureCount, boltTextures);
    glGenTextures(1, &illumTexture);
    glGenTextures(1, &logoTexture);
    glGenTextures(1, &spareTexture);
    glGenTextures(1, &flybyTexture);
    glGenTextures(titleTextureCount, titleTextures);
}

}  // namespace

const char* soundErrorText(int error)
{
    const auto index = static_cast<unsigned>(error);
    return index < sizeof soundErrorTexts / sizeof soundErrorTexts[0] ? soundErrorTexts[index] : "Unknown error";
}

void needTitlePicture(int titleIndex)
{
    // Slot k is late picture k - 1. From the first slot without a texture name of its own on, a
    // title shows the default texture, which ends holding the last slot's picture.
    const int slot = std::clamp(titleIndex, 0, int(titleSlotCount) - 1);
    latePictures.upload(std::size_t(slot < int(titleTextureCount) ? slot : int(titleSlotCount) - 1));
}

void needFlybyPicture() { latePictures.upload(pictureFileCount); }

void productionStartUp(char*)
{
    if (soundtrackWanted) {
        if (!platform::initSound(mixRateHz, soundChannels, platform::soundKeepPlayingUnfocused)) showSoundError();
        soundStream = platform::openSoundStream(soundtrackPath, soundtrackMode, 0);
        if (!soundStream) showSoundError();
        // Made even without a stream: the sound layer takes a null one and does nothing.
        platform::playSoundStream(platform::soundAnyChannel, soundStream);
    }

    setLights();
    generateTextureNames();

    if (platform::renderScale() > 1) {
        loadPicture(pictureFiles[0]);
        loadPicture(pictureFiles[illumPicture]);
        std::vector<const PictureFile*> late;
        for (std::size_t i = 1; i < pictureFileCount; ++i)
            if (i != illumPicture) late.push_back(&pictureFiles[i]);
        latePictures.start(late);
    } else {
        for (const PictureFile& picture : pictureFiles)
            loadPicture(picture);
    }

    GenerateBoltTextures(boltTextures);

    production.sceneMask |= quadGridBit | titleZoomBit;
    sizeLayers();
    clearLayers();
    startClock();
}

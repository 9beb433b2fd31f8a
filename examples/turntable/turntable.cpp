// TURNTABLE: a vase read from an OBJ file turns once around in ten seconds, lit from the upper
// right and painted with its glaze picture, while the title card fades away and the soundtrack
// plays. Everything a frame advances is in `State`, so the developer mode and the capture tool
// of the demo system run it as they run any production.
//
// The title's fade and the camera (its distance, its tilt and the cut on the last bar) are sync
// tracks, keyed to the music's grid in a sync editor and exported into data/sync/ (made by
// tools/datagen/turntableSync.py); `turntable --dev` links them to a running editor. Its clock is
// its music.

#include "turntable.h"

#include <GL/gl.h>

#include <cstdio>
#include <iterator>
#include <type_traits>

#include <demosystem/core/demoSystem.h>
#include <demosystem/image/imageLoader.h>
#include <demosystem/object3d/objReader.h>
#include <demosystem/platform/sound.h>
#include <demosystem/sync/tracks.h>

using namespace demosystem;

namespace {

constexpr float lengthSeconds = 10;
constexpr float turnDegreesPerSecond = 36;  // once around in the production's length
// The soundtrack's grid: 120 beats a minute, 8 rows a beat.
constexpr double beatsPerMinute = 120;
constexpr unsigned rowsPerBeat = 8;

struct State {
    ProductionClock clock;  // the framework starts and advances it: seconds since the start-up
    float turnDegrees = 0;  // the vase's angle about its axis
} state;

static_assert(std::is_trivially_copyable_v<State>, "the transport snapshots the state by copying its bytes");

Object3D vase;
GLuint vaseTexture = 0;
GLuint titleTexture = 0;
platform::SoundStream* soundStream = nullptr;
bool soundWanted = true;

// The tracks, asked for in the start-up: the card's opacity, the camera's distance along its
// axis and how far the vase leans towards it, in degrees.
const sync::Track* titleOpacity = nullptr;
const sync::Track* cameraZ = nullptr;
const sync::Track* cameraTilt = nullptr;

const char soundtrackPath[] = "data/soundtrack.mp3";
const PictureFile pictures[] = {
    {"data/vase.png", &vaseTexture, 0},
    {"data/title.png", &titleTexture, 1},
};

void startUp(char*)
{
    if (soundWanted) {
        // Sound is optional: without an output the production plays in silence.
        if (platform::initSound(44100, 8, platform::soundKeepPlayingUnfocused))
            soundStream = platform::openSoundStream(
                soundtrackPath, platform::soundLoopOff | platform::sound16Bits | platform::soundStereo, 0);
        platform::playSoundStream(platform::soundAnyChannel, soundStream);
    }

    const GLfloat lightPosition[] = {3, 4, 4, 1};  // in eye coordinates: the modelview is the identity
    const GLfloat ambient[] = {0.35f, 0.35f, 0.35f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);

    sync::setTempo(beatsPerMinute, rowsPerBeat);
    titleOpacity = &sync::getTrack("title:opacity");
    cameraZ = &sync::getTrack("cam:z");
    cameraTilt = &sync::getTrack("cam:tilt");

    loadObj(vase, "data/vase.obj");
    // The material reader keeps the colours of vase.mtl but not its map_Kd: the glaze picture is
    // loaded here and bound before the vase is drawn.
    glGenTextures(1, &vaseTexture);
    glGenTextures(1, &titleTexture);
    for (const PictureFile& picture : pictures)
        imageLoader->loadTexture(*picture.texture, picture.path, picture.slot);
}

void drawVase(double row)
{
    glEnable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, vaseTexture);
    vase.RenderAt(0, -0.9f, cameraZ->valueAt(row), 1, 1, 1, state.turnDegrees, cameraTilt->valueAt(row), 0);
    glDisable(GL_LIGHTING);
}

// The card in the upper part of the picture, on a 640 x 480 grid whatever the size.
void drawTitle(float opacity)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    glColor4f(1, 1, 1, opacity);
    // The loader's rows run bottom first, as OpenGL's texture coordinates do.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(64, 336);
    glTexCoord2f(1, 0), glVertex2f(576, 336);
    glTexCoord2f(1, 1), glVertex2f(576, 464);
    glTexCoord2f(0, 1), glVertex2f(64, 464);
    glEnd();
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// The framework has advanced the clock to this frame; past the length it ends the production.
void runFrame(std::int64_t, FrameWork work)
{
    state.turnDegrees += state.clock.frameSeconds * turnDegreesPerSecond;
    if (work == FrameWork::AdvanceOnly) return;

    const double row = sync::rowAt(state.clock.seconds);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    drawVase(row);
    if (const float opacity = titleOpacity->valueAt(row); opacity > 0) drawTitle(opacity);
}

void describeState(char* line, std::size_t size)
{
    std::snprintf(line, size, "TURN %03d", int(state.turnDegrees) % 360);
}

}  // namespace

// In the order production.h declares the fields, as designated initializers need.
const Production turntable = {
    .programName = "turntable",
    .name = "TURNTABLE",
    .description = "a painted vase turns for ten seconds, the demo system's example production.",
    .version = "1.0",
    .runFrame = runFrame,
    .seconds = lengthSeconds,
    .state = &state,
    .stateSize = sizeof state,
    .clock = &state.clock,
    .startUp = startUp,
    .pictures = pictures,
    .pictureCount = std::size(pictures),
    .soundtrackPath = soundtrackPath,
    .soundStream = &soundStream,
    .soundWanted = &soundWanted,
    .clockFollowsMusic = true,
    .windowClass = "turntable",
    .describeState = describeState,
    .setupPicture = "data/setup.bmp",
};

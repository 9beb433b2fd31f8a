#pragma once
// The production's process-wide state: its clock, the scene mask that is its timeline, the layer
// compositor, and the values each scene animates. All of it is static storage that starts at 0
// (`titleDistance` excepted); a frame allocates nothing.

#include <cstdint>

// The production's clock, on the same counter as the frame timer but independent of it.
extern std::int64_t lastCount;
extern double counterFrequency;  // counter ticks per second
extern float frameDelta;         // seconds since the previous frame
extern float elapsedTime;        // seconds since start-up

constexpr float productionSeconds = 30.0f;

// Degrees; turned by every frame whatever runs, so the 3D scenes stay in step.
extern float spinAngle;

// Which scenes run. Within a frame they run in the order 0x02, 0x04, 0x10, 0x40, 0x20, 0x08,
// not in the order of their bits.
enum SceneBit : std::uint32_t {
    meshWobbleBit = 0x02,
    quadGridBit = 0x04,
    boltStripBit = 0x08,
    spinningLogoBit = 0x10,
    flybyPanBit = 0x20,
    titleZoomBit = 0x40,
};
extern std::uint32_t sceneMask;

// The layer compositor: each scene's picture is copied into the next layer texture, and the
// frame ends by blending the layers filled in it.
constexpr unsigned layerCountMax = 4;
extern std::uint8_t layerUsed[layerCountMax];
extern int layerCount;  // the next layer to fill

// Values of single scenes, moved only in frames in which their scene runs.
extern float wobblePhase;    // radians, MeshWobble
extern float logoAngle;      // degrees, SpinningLogo
extern float titleDistance;  // TitleZoom; starts at `titleStartDistance`
extern int titleIndex;       // TitleZoom
extern float panPhaseS;      // radians, FlybyPan
extern float panPhaseT;      // radians, FlybyPan
extern int boltIndex;        // BoltStrip

constexpr float titleStartDistance = 10.0f;

// Starts the production clock; the last step of the start-up.
void startClock();

// Marks every layer empty; each frame starts with this.
void clearLayers();

// Copies the finished scene into the next layer and marks it.
void captureLayer();
void markLayer();

// Blends the layers filled in this frame into the band between y 80 and y 400 of the overlay.
void drawComposite();

constexpr float overlayWidth = 640;
constexpr float overlayHeight = 480;

// A 640 × 480 overlay space with y growing downwards, whatever the window's size, pushed on
// both matrix stacks and popped again; GL_MODELVIEW is current after either.
void beginOverlay2D();
void endOverlay2D();

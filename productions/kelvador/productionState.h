#pragma once
// The production's state in one record: everything its frames advance, from the clock and the
// scene mask that is its timeline to the value each scene animates. Copying the record snapshots
// the production between two frames; `production = ProductionState{}` puts it back where the
// program starts. A frame allocates nothing.
//
// Not in it, because none of it evolves from frame to frame: the texture names and their pictures
// (made once by the start-up, textures.h), the soundtrack stream, the bolt seed, and the mesh's
// deformed vertices and render mode, which the mesh wobble derives afresh from `wobblePhase` each
// time it runs. Nor is the OpenGL state that one scene leaves for the next. `lastCount` is a
// counter reading, so a restored snapshot carries on from where it was taken only together with
// the counter.

#include <cstdint>

#include "productions/kelvador/textures.h"

constexpr float titleStartDistance = 10.0f;

struct ProductionState {
    // The production's clock, on the same counter as the frame timer but independent of it.
    std::int64_t lastCount = 0;
    double counterFrequency = 0;  // counter ticks per second
    float frameDelta = 0;         // seconds since the previous frame
    float elapsedTime = 0;        // seconds since start-up

    // Degrees; turned by every frame whatever runs, so the 3D scenes stay in step.
    float spinAngle = 0;
    // Which scenes run (scenes.h): the production's whole timeline.
    std::uint32_t sceneMask = 0;

    // The layer compositor's marks for the frame being drawn; every frame starts without any.
    std::uint8_t layerUsed[layerTextureCount] = {};
    int layerCount = 0;  // the next layer to fill

    // Values of single scenes, moved only in frames in which their scene runs.
    float wobblePhase = 0;                     // radians, MeshWobble
    float logoAngle = 0;                       // degrees, SpinningLogo
    float titleDistance = titleStartDistance;  // TitleZoom
    int titleIndex = 0;                        // TitleZoom: the title on show, as many as have ended
    float panPhaseS = 0;                       // radians, FlybyPan
    float panPhaseT = 0;                       // radians, FlybyPan
    int boltIndex = 0;                         // BoltStrip
};

extern ProductionState production;

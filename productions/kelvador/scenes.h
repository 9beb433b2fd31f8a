#pragma once
// The six scenes and the bits of `sceneMask` that select them. A scene that animates a value has a
// step, which moves the value by one frame (`frameDelta`) and draws nothing; its body then draws
// from the values alone: it clears the buffers, sets the GL state it needs and leaves its finished
// picture in the back buffer for the layer capture that the frame runs after it. A frame that is
// only advanced (a seek) runs the steps without the bodies.

#include <cstdint>

// Within a frame the scenes run in the order 0x02, 0x04, 0x10, 0x40, 0x20, 0x08 (the sequencer's
// table), not in the order of their bits.
enum SceneBit : std::uint32_t {
    meshWobbleBit = 0x02,
    quadGridBit = 0x04,
    boltStripBit = 0x08,
    spinningLogoBit = 0x10,
    flybyPanBit = 0x20,
    titleZoomBit = 0x40,
};

// 3D scenes, in the perspective projection of the demo system.
void stepMeshWobble();  // reads the space bar
void MeshWobble();
void QuadGrid();
void stepSpinningLogo();
void SpinningLogo();
// The square of side 2 in the z = 0 plane, textured with the illumination picture.
void drawUnitQuad();

// Flat scenes: title cards, the flyby pan, the bolt strip.
void stepTitleZoom();
void TitleZoom();
// After the title's picture is drawn: a title that has shrunk past its end gives way to the next,
// and the ninth to the flyby. The one step that changes `sceneMask`.
void endTitle();
void stepFlybyPan();
void FlybyPan();
void BoltStrip();
// The strip steps by frames: after its capture, the next run shows the next bolt.
void stepBoltStrip();

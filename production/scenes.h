#pragma once
// The six scene bodies. Each clears the buffers, sets the GL state it needs and leaves its
// finished picture in the back buffer for the layer capture that the frame runs after it.

// 3D scenes, in the perspective projection of the demo system.
void MeshWobble();
void QuadGrid();
void SpinningLogo();
// The square of side 2 in the z = 0 plane, textured with the illumination picture.
void drawUnitQuad();

// Flat scenes: title cards, the flyby pan, the bolt strip.
void TitleZoom();  // the one scene that changes `sceneMask`
void FlybyPan();
void BoltStrip();
// The strip steps by frames: after its capture, the next run shows the next bolt.
void stepBoltStrip();

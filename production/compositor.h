#pragma once
// The layer compositor: after each scene the frame copies its picture into the next of the four
// layer textures, and the frame ends by blending the layers it filled into a letterboxed band.
// Its marks are `layerUsed` and `layerCount` of the production's state.

// Marks every layer empty; the start-up and every frame begin with this.
void clearLayers();

// Copies the finished scene into the next layer and marks it.
void captureLayer();
// Marks the next layer filled, or reports on the console that all four are taken.
void markLayer();

// Blends the layers filled in this frame into the band between y 80 and y 400 of the overlay.
void drawComposite();

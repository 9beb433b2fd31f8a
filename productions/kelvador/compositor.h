#pragma once
// The layer compositor: after each scene the frame copies its picture into the next of the four
// layer textures, and the frame ends by blending the layers it filled into a letterboxed band.
// Its marks are `layerUsed` and `layerCount` of the production's state.

// How a layer is copied at a render scale: `copySize` × `copySize` frame pixels (512 at scale 1)
// into a texture of `textureSize` (the next power of two where the driver needs one), and how
// much of that texture the band samples.
struct LayerGeometry {
    int copySize;
    int textureSize;
    float sMax;  // the copy's right edge
    float tMax;  // the band's top edge
};
LayerGeometry layerGeometry(double renderScale, bool anyTextureSize);

// Sizes the layers for the frames of the current context; the start-up does it once.
void sizeLayers();

// Marks every layer empty; the start-up and every frame begin with this.
void clearLayers();

// Copies the finished scene into the next layer and marks it.
void captureLayer();
// Marks the next layer filled, or reports on the console that all four are taken.
void markLayer();

// Blends the layers filled in this frame into the band between y 80 and y 400 of the overlay.
void drawComposite();

#pragma once
// Measures of how alike two frames are and of how much detail one holds, for the frames drawn at
// a render scale: the scaled frame, averaged down to the size of the plain one, must show the
// same picture, and must hold more detail than the plain one enlarged to its size.

#include "tests/golden/picture.h"

// Each pixel the average of a factor × factor block.
Picture averagedDown(const Picture& picture, unsigned factor);
// Enlarged by `factor` with bilinear interpolation, as a screen would scale it.
Picture enlarged(const Picture& picture, unsigned factor);

// Peak signal-to-noise ratio in dB over all channels; infinite for equal pictures.
double peakSignalToNoise(const Picture& a, const Picture& b);
// The structural similarity of the luminance, averaged over 8 × 8 windows: 1 for equal pictures.
double structuralSimilarity(const Picture& a, const Picture& b);
// The variance of the Laplacian of the luminance: larger for sharper edges and finer texture.
double laplacianVariance(const Picture& picture);
// The mean luminance gradient (per pixel, central differences) over the picture's steepest 5% of
// pixels: how sharp its edges are where it has edges. Magnified by a factor, a picture keeps its
// edges but spreads each over that many pixels, which divides this by the factor; drawn at that
// size with edges two pixels wide it keeps it. It tells less where the edges are crisper or fewer:
// a central difference spreads a one-pixel edge over two pixels, and the gradients across an edge
// add up to its step at any width, so once the 5% holds every edge pixel of both pictures the
// means are alike. Drawn crisp at three times against drawn crisp and enlarged, stripes score 1.95
// and a disc 0.99; only what is soft in the smaller picture and crisp in the larger scores more.
double steepestGradientMean(const Picture& picture);

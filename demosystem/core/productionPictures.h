#pragma once
// A production's pictures as the render scale wants them. At scale 1 a picture loads from its own
// file exactly as the image loader always loaded it. Above scale 1 it loads from its larger file
// where it has one on disk (else from its own, with a console line saying so), and through
// mipmaps: a picture made for scale 4 is shown smaller than its size at every lower scale and at
// every distance a title flies from, and would shimmer sampled from its full-size level alone.

#include <array>

#include "demosystem/core/production.h"

// The file the picture loads from at `renderScale`: its larger one above scale 1 where it has one
// and that file is there, else its own.
const char* picturePath(const PictureFile& picture, double renderScale);

// The files the picture may load from at `renderScale`, which a change to either may alter: its
// own and, above scale 1, its larger one (null where it has none or the scale is 1).
std::array<const char*, 2> candidatePaths(const PictureFile& picture, double renderScale);

// Loads the picture into its texture for the render scale the frames are drawn at
// (platform::renderScale), with the image loader's console lines. Needs the current OpenGL context.
void loadPicture(const PictureFile& picture);

// The same for a picture loaded again while the program runs, by the image loader's reloadTexture:
// false, with the texture as it was, when the chosen file cannot be read whole.
bool reloadPicture(const PictureFile& picture);

#pragma once
// A production's pictures as the render scale wants them. At scale 1 a picture loads from its own
// file exactly as the image loader always loaded it. Above scale 1 it loads from its larger file
// where it has one on disk (else from its own, with a console line saying so), and through
// mipmaps: a picture made for scale 4 is shown smaller than its size at every lower scale and at
// every distance a title flies from, and would shimmer sampled from its full-size level alone.
// The pictures a production first shows late are decoded on a thread (latePictures.h).

#include <array>

#include "demosystem/core/production.h"
#include "demosystem/image/imageDecoding.h"

namespace demosystem {

// The file the picture loads from at `renderScale`: its larger one above scale 1 where it has one
// and that file is there, else its own.
const char* picturePath(const PictureFile& picture, double renderScale);

// The file chosen for `renderScale`, as picturePath, with a console line when the larger one is
// wanted and missing.
const char* chosenPicturePath(const PictureFile& picture, double renderScale);

// The files the picture may load from at `renderScale`, which a change to either may alter: its
// own and, above scale 1, its larger one (null where it has none or the scale is 1).
std::array<const char*, 2> candidatePaths(const PictureFile& picture, double renderScale);

// How a picture is put into its texture at `renderScale`: through mipmaps above scale 1.
UploadOptions pictureUploadOptions(double renderScale);

// Loads the picture into its texture for the render scale the frames are drawn at
// (platform::renderScale), through the image loader with its console lines. Needs the current
// OpenGL context.
void loadPicture(const PictureFile& picture);

// The same for a picture loaded again while the program runs, by the image loader's reloadTexture:
// false, with the texture as it was, when the chosen file cannot be read whole. Loaded, it replaces
// what any LatePictures still holds for its texture, which an older decode would otherwise cover.
bool reloadPicture(const PictureFile& picture);

}  // namespace demosystem

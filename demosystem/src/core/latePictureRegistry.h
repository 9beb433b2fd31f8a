#pragma once
// Every LatePictures there is, for a reload to reach: a picture loaded again into a texture must
// not be covered by an older decode still waiting for its upload. Made and used on the drawing
// thread only. Internal to the core module.

#include <GL/gl.h>

namespace demosystem {

class LatePictures;

namespace latePictureRegistry {

void add(LatePictures* late);
void remove(LatePictures* late);

// Tells every LatePictures that the texture was loaded again from its file.
void textureReloaded(GLuint texture);

}  // namespace latePictureRegistry

}  // namespace demosystem

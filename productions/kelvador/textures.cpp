// The production's texture names (textures.h).

#include "productions/kelvador/textures.h"

// Holds the texture names as zero-initialised globals and fills them in one pass, which needs a
// current OpenGL context.
GLuint layerTextures[layerTextureCount] = {};
GLuint boltTextures[boltTextureCount] = {};
GLuint illumTexture = 0;
GLuint logoTexture = 0;
GLuint spareTexture = 0;
GLuint flybyTexture = 0;
GLuint titleTextures[titleSlotCount] = {};

void generateTextureNames()
{
    glGenTextures(layerTextureCount, layerTextures);
    glGenTextures(boltTextureCount, boltTextures);
    glGenTextures(1, &illumTexture);
    glGenTextures(1, &logoTexture);
    glGenTextures(1, &spareTexture);
    glGenTextures(1, &flybyTexture);
    // Writes slots 0 to 7 only; slots 8 and 9 keep their initial 0.
    glGenTextures(titleTextureCount, titleTextures);
}

#pragma once
// The production's texture names, generated once at start-up in the order they are declared here
// and never deleted. A name stays 0 until it is generated.

#include <GL/gl.h>

constexpr unsigned layerTextureCount = 4;
constexpr unsigned boltTextureCount = 16;
constexpr unsigned titleSlotCount = 10;
// Only the first eight title slots get a name of their own; the last two stay 0, so whatever
// loads into them lands in the default texture object.
constexpr unsigned titleTextureCount = 8;

extern GLuint layerTextures[layerTextureCount];
extern GLuint boltTextures[boltTextureCount];
extern GLuint illumTexture;
extern GLuint logoTexture;   // generated, but no picture is ever loaded into it
extern GLuint spareTexture;  // generated and never used
extern GLuint flybyTexture;
extern GLuint titleTextures[titleSlotCount];

// Generates every name above, in this order; the start-up calls it once.
void generateTextureNames();

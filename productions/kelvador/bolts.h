#pragma once
// Procedural lightning bolts: a random walk across a 256 × 32 picture, one white pixel per
// column with grey edge pixels above and below, drawn sixteen times into the bolt textures.

#include <GL/gl.h>

#include <cstdint>
#include <optional>

constexpr int boltWidth = 256;
constexpr int boltHeight = 32;
constexpr int boltImageBytes = boltWidth * boltHeight * 4;  // R, G, B, A; row 0 first

// Random draws uniform over 0 to 32767.
class BoltRandom {
public:
    virtual ~BoltRandom() = default;
    virtual int next() = 0;
};

// The classic C library generator: the same seed gives the same draws on every platform.
class SeededBoltRandom : public BoltRandom {
public:
    explicit SeededBoltRandom(std::uint32_t seed) : state(seed) {}
    int next() override;

private:
    std::uint32_t state;
};

// Fills `image` (boltImageBytes bytes) with the ground colour and walks one bolt across it.
void drawBolt(std::uint8_t* image, BoltRandom& random);

// When set, the bolts are seeded with it instead of the calendar time, so that two runs draw
// the same pictures.
extern std::optional<std::uint32_t> boltSeed;

// Draws and uploads one bolt into each of the sixteen names, all from one seeded sequence; the
// last one stays bound. Needs a current OpenGL context.
void GenerateBoltTextures(const GLuint* names);

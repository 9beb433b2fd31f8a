// The bolt walk and the upload of the sixteen bolt textures.
//
// At the turn column the steering rules can push the row one step out of the picture (from row
// 0 or row 31). We hold the row at the edge for that column instead: every column then keeps
// exactly one bolt pixel, nothing is written outside the buffer, and homing moves the row back
// the next column just as it would from outside.

#include "productions/kelvador/bolts.h"

#include <ctime>
#include <vector>

#include "productions/kelvador/textures.h"

std::optional<std::uint32_t> boltSeed;

namespace {

constexpr int startRow = 15;
constexpr int startCountdown = 272;
constexpr int endCountdown = 16;  // the walk covers startCountdown − endCountdown = 256 columns
constexpr int turnCountdown = 32;
constexpr int homeRow = 16;
constexpr int lastRow = boltHeight - 1;

enum Direction { up = 1, straight = 2, down = 3 };

struct Colour {
    std::uint8_t r, g, b, a;
};
constexpr Colour groundColour{0, 0, 0, 255};
constexpr Colour boltColour{255, 255, 255, 255};
constexpr Colour edgeColour{136, 136, 136, 255};

void put(std::uint8_t* image, int row, int column, Colour colour)
{
    std::uint8_t* pixel = image + (row * boltWidth + column) * 4;
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
    pixel[3] = colour.a;
}

// Scales a draw to 0..4 and takes only 1, 2 or 3: a third each.
Direction drawDirection(BoltRandom& random)
{
    for (;;) {
        const int value = static_cast<int>(random.next() * (1.0 / 32767.0) * 4.0);
        if (value >= 1 && value <= 3) return static_cast<Direction>(value);
    }
}

}  // namespace

int SeededBoltRandom::next()
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

void drawBolt(std::uint8_t* image, BoltRandom& random)
{
    for (int pixel = 0; pixel < boltWidth * boltHeight; ++pixel)
        put(image, pixel / boltWidth, pixel % boltWidth, groundColour);

    int row = startRow;
    int column = 0;
    bool homing = false;
    for (int countdown = startCountdown; countdown > endCountdown; --countdown, ++column) {
        // Drawn in every column, even where it is not used, so the sequence of draws per
        // column does not depend on the walk.
        const Direction direction = drawDirection(random);
        if (homing) {
            if (row > homeRow)
                --row;
            else if (row < homeRow)
                ++row;
        } else if (countdown < turnCountdown) {
            if (row <= column - 240) --row;
            if (row >= countdown) ++row;
            if (row < 0) row = 0;
            if (row > lastRow) row = lastRow;
            homing = true;
        } else if (direction == up) {
            if (row > 0) --row;
        } else if (direction == down) {
            if (row < lastRow) ++row;
        }

        if (row > 0) put(image, row - 1, column, edgeColour);
        put(image, row, column, boltColour);
        // Row 31 exists, but a bolt in row 30 gets no edge below it.
        if (row < lastRow - 1) put(image, row + 1, column, edgeColour);
    }
}

void GenerateBoltTextures(const GLuint* names)
{
    SeededBoltRandom random(boltSeed.value_or(static_cast<std::uint32_t>(std::time(nullptr))));
    std::vector<std::uint8_t> image(boltImageBytes);
    for (unsigned i = 0; i < boltTextureCount; ++i) {
        drawBolt(image.data(), random);
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, boltWidth, boltHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    }
}

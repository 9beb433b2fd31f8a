// The comparison behind the golden frames: what it forgives (a renderer's rounding, an edge one
// pixel over) and what it must not (a shift by a few pixels, a flip, a missing fade).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "tests/golden/picture.h"

namespace {

constexpr unsigned width = 640, height = 480;

constexpr unsigned lineRow = 100, lineColumn = 333;

// Bars and blocks of several colours, so that every change moves some edges, and two white
// lines one pixel thin.
Picture pattern()
{
    Picture picture{width, height, std::vector<std::uint8_t>(width * height * 3)};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.at(x, y);
            const bool bar = (x / 20) % 2 == 0, block = (y / 30) % 2 == 0;
            pixel[0] = bar ? 220 : 30;
            pixel[1] = block ? 180 : 60;
            pixel[2] = y < height / 2 ? 200 : 40;
            if (x == lineColumn || y == lineRow) std::fill_n(pixel, 3, 255);
        }
    return picture;
}

Picture changed(const std::function<void(const Picture& from, unsigned x, unsigned y, std::uint8_t* to)>& change)
{
    const Picture from = pattern();
    Picture to = from;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            change(from, x, y, to.at(x, y));
    return to;
}

void copy(const std::uint8_t* from, std::uint8_t* to) { std::copy_n(from, 3, to); }

struct Case {
    const char* name;
    Picture actual;
    bool passes;
};

TEST(PictureCompare, ForgivesRoundingAndOnePixelButNotWhatAViewerSees)
{
    // clang-format off
    const Case cases[] = {
        {"identical",             pattern(), true},
        {"rounded differently",   changed([](const Picture& f, unsigned x, unsigned y, std::uint8_t* t) {
                                      for (int c = 0; c < 3; ++c) t[c] = std::uint8_t(std::abs(f.at(x, y)[c] - int((x + y) % 3) * 4));
                                  }), true},
        {"one pixel to the right", changed([](const Picture& f, unsigned x, unsigned y, std::uint8_t* t) {
                                      copy(f.at(x > 0 ? x - 1 : 0, y), t);
                                  }), true},
        {"three pixels down",     changed([](const Picture& f, unsigned x, unsigned y, std::uint8_t* t) {
                                      copy(f.at(x, y >= 3 ? y - 3 : 0), t);
                                  }), false},
        {"flipped top to bottom", changed([](const Picture& f, unsigned x, unsigned y, std::uint8_t* t) {
                                      copy(f.at(x, height - 1 - y), t);
                                  }), false},
        {"thin lines missing",    changed([](const Picture& f, unsigned x, unsigned y, std::uint8_t* t) {
                                      if (x == lineColumn || y == lineRow) copy(f.at(x == lineColumn ? x + 2 : x, y == lineRow ? y + 2 : y), t);
                                  }), false},
        {"half faded",            changed([](const Picture& f, unsigned x, unsigned y, std::uint8_t* t) {
                                      for (int c = 0; c < 3; ++c) t[c] = std::uint8_t(f.at(x, y)[c] / 2);
                                  }), false},
    };
    // clang-format on
    const Picture reference = pattern();
    for (const Case& c : cases) {
        const PictureDifference difference = comparePictures(c.actual, reference);
        EXPECT_TRUE(difference.sameSize) << c.name;
        EXPECT_EQ(difference.differentShare <= allowedDifferentShare, c.passes)
            << c.name << ": " << difference.differentPixels << " different pixels";
    }
}

TEST(PictureCompare, APictureOfAnotherSizeIsDifferent)
{
    Picture smaller = pattern();
    smaller.height = height / 2;
    smaller.rgb.resize(std::size_t(width) * smaller.height * 3);
    EXPECT_FALSE(comparePictures(smaller, pattern()).sameSize);
}

}  // namespace

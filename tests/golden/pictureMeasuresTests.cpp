// The sharpness measure on pictures made here: detail drawn at a size against the same detail
// magnified to it, which is what the render-scale test tells apart on the captured frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/golden/pictureMeasures.h"

namespace {

// Rings of light and dark around the picture's centre, their edges anti-aliased over one pixel, as
// a renderer draws them at `scale` times 160 × 120.
Picture rings(unsigned scale)
{
    Picture picture{160 * scale, 120 * scale, {}};
    picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x) {
            const double radius = std::hypot(x + 0.5 - picture.width / 2.0, y + 0.5 - picture.height / 2.0) / scale;
            // Steeper by the scale, so that an edge spans the same pixels at every scale.
            const double light = std::clamp(0.5 + 1.25 * scale * std::sin(radius * 0.4), 0.0, 1.0);
            std::fill_n(picture.at(x, y), 3, std::uint8_t(std::lround(light * 255)));
        }
    return picture;
}

}  // namespace

TEST(SteepestGradient, IsAboutTheScaleForDetailDrawnAtItAgainstDetailMagnified)
{
    const Picture plain = rings(1);
    for (unsigned scale : {2u, 3u}) {
        SCOPED_TRACE(scale);
        const Picture magnified = enlarged(plain, scale);
        const double drawnGain = steepestGradientMean(rings(scale)) / steepestGradientMean(magnified);
        EXPECT_GT(drawnGain, 0.8 * scale);
        EXPECT_LT(drawnGain, 1.2 * scale);
    }
}

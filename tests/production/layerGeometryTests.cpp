// How a layer is copied at a render scale: the copy is always the same part of the frame (512 of
// the 640 × 480 frame's pixels square, times the scale), and where the driver takes only
// power-of-two textures, the band samples exactly the copied part of the larger texture.

#include <gtest/gtest.h>

#include "productions/kelvador/compositor.h"

namespace {

struct Row {
    double scale;
    bool anySize;
    LayerGeometry expected;
};

// clang-format off
const Row rows[] = {
    // scale, any size    copy  texture  band's s   band's t
    {1,    true,         {512,   512,    1.0f,      0.88f}},   // the frame as it always was
    {1,    false,        {512,   512,    1.0f,      0.88f}},
    {2,    false,        {1024, 1024,    1.0f,      0.88f}},
    {3,    true,         {1536, 1536,    1.0f,      0.88f}},
    {3,    false,        {1536, 2048,    0.75f,     0.66f}},   // 1536 of 2048 texels hold the copy
    {2.25, true,         {1152, 1152,    1.0f,      0.88f}},   // 1920 × 1080 fullscreen, auto
    {2.25, false,        {1152, 2048,    0.5625f,   0.495f}},
    {1.5,  false,        {768,  1024,    0.75f,     0.66f}},
};
// clang-format on

}  // namespace

TEST(LayerGeometry, TheBandSamplesTheCopiedPartAtEveryScale)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "scale " << row.scale << (row.anySize ? ", any size" : ", powers of two"));
        const LayerGeometry geometry = layerGeometry(row.scale, row.anySize);
        EXPECT_EQ(geometry.copySize, row.expected.copySize);
        EXPECT_EQ(geometry.textureSize, row.expected.textureSize);
        EXPECT_FLOAT_EQ(geometry.sMax, row.expected.sMax);
        EXPECT_FLOAT_EQ(geometry.tMax, row.expected.tMax);
    }
}

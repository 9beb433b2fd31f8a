#pragma once
// RGB pictures read from and written to PNG files, and the comparison of a captured frame with
// its reference that the golden-frame test uses.
//
// Two renderers (or two Mesa versions) may round a blend differently or put a polygon's edge
// one pixel over; neither is a change a viewer sees. So a pixel counts as different only when no
// pixel of the other picture within `neighbourhood` pixels is within `channelTolerance` on
// every channel (looked at both ways), and a picture fails only when more than
// `allowedDifferentShare` of its pixels are different. A flip, a shift by a few pixels, a fade
// or a rotation that is missing changes thousands of pixels by far more than that.

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // row 0 at the top

    const std::uint8_t* at(unsigned x, unsigned y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
    std::uint8_t* at(unsigned x, unsigned y) { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// False (and `error` says why) when the file is missing or no PNG.
bool readPicture(const std::string& path, Picture& picture, std::string& error);
bool writePicture(const std::string& path, const Picture& picture, std::string& error);

struct PictureDifference {
    bool sameSize = false;
    unsigned differentPixels = 0;
    double differentShare = 1;  // of all pixels
    Picture map;                // the reference dimmed, the different pixels in red
};

constexpr int channelTolerance = 24;
constexpr unsigned neighbourhood = 1;
constexpr double allowedDifferentShare = 0.001;

PictureDifference comparePictures(const Picture& actual, const Picture& reference);

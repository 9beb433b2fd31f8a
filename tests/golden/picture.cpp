// PNG files through libpng's simplified interface, and the tolerant comparison of picture.h.

#include "tests/golden/picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool readPicture(const std::string& path, Picture& picture, std::string& error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writePicture(const std::string& path, const Picture& picture, std::string& error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

namespace {

bool close(const std::uint8_t* a, const std::uint8_t* b)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > channelTolerance) return false;
    return true;
}

// Whether some pixel of `other` near (x, y) is close to `pixel`.
bool hasCloseNeighbour(const std::uint8_t* pixel, const Picture& other, unsigned x, unsigned y)
{
    const unsigned left = x >= neighbourhood ? x - neighbourhood : 0;
    const unsigned top = y >= neighbourhood ? y - neighbourhood : 0;
    const unsigned right = std::min(other.width - 1, x + neighbourhood);
    const unsigned bottom = std::min(other.height - 1, y + neighbourhood);
    for (unsigned ny = top; ny <= bottom; ++ny)
        for (unsigned nx = left; nx <= right; ++nx)
            if (close(pixel, other.at(nx, ny))) return true;
    return false;
}

}  // namespace

PictureDifference comparePictures(const Picture& actual, const Picture& reference)
{
    PictureDifference result;
    result.sameSize = actual.width == reference.width && actual.height == reference.height;
    if (!result.sameSize || reference.rgb.empty()) return result;

    result.map = reference;
    for (unsigned y = 0; y < reference.height; ++y)
        for (unsigned x = 0; x < reference.width; ++x) {
            std::uint8_t* shown = result.map.at(x, y);
            const bool different = !hasCloseNeighbour(actual.at(x, y), reference, x, y) ||
                                   !hasCloseNeighbour(reference.at(x, y), actual, x, y);
            if (different) {
                ++result.differentPixels;
                shown[0] = 255, shown[1] = 0, shown[2] = 0;
            } else {
                for (int c = 0; c < 3; ++c)
                    shown[c] = std::uint8_t(shown[c] / 4);
            }
        }
    result.differentShare = double(result.differentPixels) / (double(reference.width) * reference.height);
    return result;
}

// The measures of pictureMeasures.h, on luminance (Rec. 601 weights) where one number per pixel
// is enough.

#include "tests/golden/pictureMeasures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

double luminance(const Picture& picture, unsigned x, unsigned y)
{
    const std::uint8_t* p = picture.at(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

}  // namespace

Picture averagedDown(const Picture& picture, unsigned factor)
{
    Picture small{picture.width / factor, picture.height / factor, {}};
    small.rgb.resize(std::size_t(small.width) * small.height * 3);
    for (unsigned y = 0; y < small.height; ++y)
        for (unsigned x = 0; x < small.width; ++x)
            for (unsigned c = 0; c < 3; ++c) {
                unsigned sum = 0;
                for (unsigned dy = 0; dy < factor; ++dy)
                    for (unsigned dx = 0; dx < factor; ++dx)
                        sum += picture.at(x * factor + dx, y * factor + dy)[c];
                small.at(x, y)[c] = std::uint8_t((sum + factor * factor / 2) / (factor * factor));
            }
    return small;
}

Picture enlarged(const Picture& picture, unsigned factor)
{
    Picture large{picture.width * factor, picture.height * factor, {}};
    large.rgb.resize(std::size_t(large.width) * large.height * 3);
    for (unsigned y = 0; y < large.height; ++y) {
        // Pixel centres line up: the large pixel's centre in the small picture's coordinates.
        const double sy = std::clamp((y + 0.5) / factor - 0.5, 0.0, double(picture.height - 1));
        const unsigned y0 = unsigned(sy), y1 = std::min(y0 + 1, picture.height - 1);
        const double fy = sy - y0;
        for (unsigned x = 0; x < large.width; ++x) {
            const double sx = std::clamp((x + 0.5) / factor - 0.5, 0.0, double(picture.width - 1));
            const unsigned x0 = unsigned(sx), x1 = std::min(x0 + 1, picture.width - 1);
            const double fx = sx - x0;
            for (unsigned c = 0; c < 3; ++c) {
                const double top = picture.at(x0, y0)[c] * (1 - fx) + picture.at(x1, y0)[c] * fx;
                const double bottom = picture.at(x0, y1)[c] * (1 - fx) + picture.at(x1, y1)[c] * fx;
                large.at(x, y)[c] = std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return large;
}

double peakSignalToNoise(const Picture& a, const Picture& b)
{
    double squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double difference = double(a.rgb[i]) - double(b.rgb[i]);
        squares += difference * difference;
    }
    if (squares == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / (squares / a.rgb.size()));
}

double structuralSimilarity(const Picture& a, const Picture& b)
{
    constexpr unsigned window = 8;
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double sum = 0;
    unsigned windows = 0;
    for (unsigned top = 0; top + window <= a.height; top += window)
        for (unsigned left = 0; left + window <= a.width; left += window) {
            double meanA = 0, meanB = 0, varA = 0, varB = 0, cov = 0;
            constexpr double n = window * window;
            for (unsigned y = top; y < top + window; ++y)
                for (unsigned x = left; x < left + window; ++x)
                    meanA += luminance(a, x, y), meanB += luminance(b, x, y);
            meanA /= n, meanB /= n;
            for (unsigned y = top; y < top + window; ++y)
                for (unsigned x = left; x < left + window; ++x) {
                    const double da = luminance(a, x, y) - meanA, db = luminance(b, x, y) - meanB;
                    varA += da * da, varB += db * db, cov += da * db;
                }
            varA /= n - 1, varB /= n - 1, cov /= n - 1;
            sum += ((2 * meanA * meanB + c1) * (2 * cov + c2)) /
                   ((meanA * meanA + meanB * meanB + c1) * (varA + varB + c2));
            ++windows;
        }
    return windows ? sum / windows : 1;
}

double laplacianVariance(const Picture& picture)
{
    double sum = 0, squares = 0;
    std::size_t count = 0;
    for (unsigned y = 1; y + 1 < picture.height; ++y)
        for (unsigned x = 1; x + 1 < picture.width; ++x) {
            const double laplacian = luminance(picture, x - 1, y) + luminance(picture, x + 1, y) +
                                     luminance(picture, x, y - 1) + luminance(picture, x, y + 1) -
                                     4 * luminance(picture, x, y);
            sum += laplacian, squares += laplacian * laplacian;
            ++count;
        }
    if (count == 0) return 0;
    const double mean = sum / count;
    return squares / count - mean * mean;
}

double steepestGradientMean(const Picture& picture)
{
    constexpr double steepestShare = 0.05;
    std::vector<double> gradients;
    for (unsigned y = 1; y + 1 < picture.height; ++y)
        for (unsigned x = 1; x + 1 < picture.width; ++x) {
            const double dx = (luminance(picture, x + 1, y) - luminance(picture, x - 1, y)) / 2;
            const double dy = (luminance(picture, x, y + 1) - luminance(picture, x, y - 1)) / 2;
            gradients.push_back(std::hypot(dx, dy));
        }
    const std::size_t count = std::max<std::size_t>(1, std::size_t(gradients.size() * steepestShare));
    if (gradients.size() < count) return 0;
    std::nth_element(gradients.begin(), gradients.begin() + long(count) - 1, gradients.end(), std::greater<>());
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += gradients[i];
    return sum / double(count);
}

// compare_pictures ACTUAL.png REFERENCE.png [DIFFERENCE.png]: the golden frames' comparison for
// tests written in shell, such as the example production's. Exit code 0 when the pictures match
// within the tolerance of picture.h, 1 with a line saying how they differ (and the map of the
// different pixels written to DIFFERENCE.png), 2 when a file cannot be read.

#include <cstdio>
#include <string>

#include "tests/golden/picture.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: compare_pictures ACTUAL.png REFERENCE.png [DIFFERENCE.png]\n");
        return 2;
    }
    Picture actual, reference;
    std::string error;
    if (!readPicture(argv[1], actual, error) || !readPicture(argv[2], reference, error)) {
        std::fprintf(stderr, "compare_pictures: %s\n", error.c_str());
        return 2;
    }
    const PictureDifference difference = comparePictures(actual, reference);
    if (!difference.sameSize) {
        std::printf("%s is %ux%u, %s %ux%u\n", argv[1], actual.width, actual.height, argv[2], reference.width,
                    reference.height);
        return 1;
    }
    if (difference.differentShare <= allowedDifferentShare) return 0;
    std::printf("%s differs from %s in %u pixels (%.3f %%, at most %.3f %% allowed)\n", argv[1], argv[2],
                difference.differentPixels, 100 * difference.differentShare, 100 * allowedDifferentShare);
    if (argc == 4 && !writePicture(argv[3], difference.map, error))
        std::fprintf(stderr, "compare_pictures: %s\n", error.c_str());
    return 1;
}

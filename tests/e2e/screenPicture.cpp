// screen_picture: where a program's picture is in its window, as the X server shows it, for the
// tests that run a program they did not build (the release archives, the Windows build under
// Wine). Reads the window whose title starts with TITLE for SECONDS (at one size of the window)
// and prints its size and the box that holds every pixel that was not black in any reading, the
// bars being black:
//
//   screen_picture TITLE SECONDS     prints "window WxH picture WxH+LEFT+TOP"
//
// Ends with 1 when no such window can be read within a minute.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform/screenWindow.h"

namespace {

constexpr int darkest = 24;  // a pixel whose channels sum above this is part of the picture

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_picture TITLE SECONDS\n");
        return 2;
    }
    // A program may show its window before it gives it its title: it has a while to do so.
    std::unique_ptr<ScreenWindow> found;
    const auto givenUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(found = std::make_unique<ScreenWindow>(argv[1]))->found()) {
        if (std::chrono::steady_clock::now() > givenUp) {
            std::fprintf(stderr, "screen_picture: no window titled '%s...' within 60 s\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int width = 0, height = 0, left = 0, top = 0, right = -1, bottom = -1;
    const auto readingTime = std::chrono::duration<double>(std::atof(argv[2]));
    auto end = givenUp;  // set from the first reading on
    int reads = 0;
    do {
        const ScreenImage image = found->read();
        if (image.pixels.empty()) {
            // Not readable now: being mapped or going fullscreen, or gone, when the window found
            // was one that a program which just ended left, or Wine has put a new one in its place.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            found = std::make_unique<ScreenWindow>(argv[1]);
            continue;
        }
        // The reading time starts again whenever the window changes size (going fullscreen).
        if (reads++ == 0 || image.width != width || image.height != height) {
            left = image.width, top = image.height, right = bottom = -1;
            end = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(readingTime);
        }
        width = image.width, height = image.height;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const ScreenPixel& p = image.at(x, y);
                if (p.r + p.g + p.b <= darkest) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    if (reads == 0) {
        std::fprintf(stderr, "screen_picture: the window titled '%s...' could not be read within 60 s\n", argv[1]);
        return 1;
    }
    if (right < 0) left = top = 0;
    std::printf("window %dx%d picture %dx%d+%d+%d\n", width, height, right + 1 - left, bottom + 1 - top, left, top);
    return 0;
}

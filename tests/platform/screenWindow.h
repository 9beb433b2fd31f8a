#pragma once
// A top-level window as the X server has it, found by the start of its title (a windowed demo
// adds its frame rate to its title every frame): its size, a resize as a window manager would
// make it (or, when one runs, asks it to), and its pixels as the viewer sees them, with where the
// picture lies in them. The X types stay in the .cpp.

#include <chrono>
#include <string>
#include <vector>

// How long the X server may take to show a new frame or shape: a deadline, not a pause, so
// generous for a loaded machine and the sanitizer build.
constexpr std::chrono::seconds screenPatience{20};

struct ScreenPixel {
    int r, g, b;
};

// Pixels of a window, top row first.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<ScreenPixel> pixels;

    const ScreenPixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where a picture lies in a window, top left origin as the X server counts.
struct ScreenBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// The box around every pixel that is not black (whose channels sum to more than `darkest`): the
// picture, when the bars around it are black.
ScreenBox nonBlackBox(const ScreenImage& image, int darkest = 47);
// Within a pixel on every side: an odd leftover may go to either bar, and a scale may round
// either way.
bool nearlySame(const ScreenBox& a, const ScreenBox& b);
std::string describe(const ScreenBox& box);  // WIDTHxHEIGHT+LEFT+TOP

class ScreenWindow {
public:
    explicit ScreenWindow(const std::string& title);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    bool found() const { return window != 0; }
    void resize(int width, int height);
    void size(int& width, int& height) const;  // 0 × 0 when the window is gone
    ScreenImage read() const;                  // empty when the server cannot give the window's pixels now

private:
    void* display = nullptr;
    unsigned long window = 0;
};

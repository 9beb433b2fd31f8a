#pragma once
// A top-level window as the X server has it, found by the start of its title (a windowed demo
// adds its frame rate to its title every frame): its size, a resize as a window manager would
// make it (or, when one runs, asks it to), and its pixels as the viewer sees them. The X types
// stay in the .cpp.

#include <string>
#include <vector>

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

class ScreenWindow {
public:
    explicit ScreenWindow(const std::string& title);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    bool found() const { return window != 0; }
    void resize(int width, int height);
    void size(int& width, int& height) const;  // 0 × 0 when the window is gone
    ScreenImage read() const;  // empty when the server cannot give the window's pixels now

private:
    void* display = nullptr;
    unsigned long window = 0;
};

// Windows read back from the X server with Xlib; see screenWindow.h.

#include "tests/platform/screenWindow.h"

#include <algorithm>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* xDisplay(void* display) { return static_cast<Display*>(display); }

// While one lives, an X error fails the call that caused it instead of ending the program, Xlib's
// default: a window may be mapping, moving as it goes fullscreen, or gone (Wine replaces its
// windows, and a program that just ended leaves them a moment), and then it reads as not there.
class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display* display) : display(display), previous(XSetErrorHandler(ignore)) {}
    ~ErrorsIgnored()
    {
        XSync(display, False);  // the errors of every request made meanwhile
        XSetErrorHandler(previous);
    }
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* display;
    XErrorHandler previous;
};

// The window's name: the EWMH one in UTF-8 when it has one (SDL and weston set it), else WM_NAME.
std::string nameOf(Display* display, ::Window window)
{
    std::string name;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 8)
        name.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    char* fetched = nullptr;
    if (name.empty() && XFetchName(display, window, &fetched) && fetched) name = fetched;
    if (fetched) XFree(fetched);
    return name;
}

// Depth first from `under`: a window manager puts the program's window inside a frame of its own.
::Window findByTitle(Display* display, ::Window under, const std::string& title)
{
    if (nameOf(display, under).rfind(title, 0) == 0 && !title.empty()) return under;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findByTitle(display, children[i], title);
    if (children) XFree(children);
    return found;
}

// One channel of a true-colour pixel, scaled to 0..255 whatever its width.
int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

ScreenWindow::ScreenWindow(const std::string& title)
{
    Display* opened = XOpenDisplay(nullptr);
    if (!opened) return;
    display = opened;
    const ErrorsIgnored ignored(opened);
    window = findByTitle(opened, DefaultRootWindow(opened), title);
}

ScreenWindow::~ScreenWindow()
{
    if (display) XCloseDisplay(xDisplay(display));
}

void ScreenWindow::resize(int width, int height)
{
    if (!display) return;
    const ErrorsIgnored ignored(xDisplay(display));
    XResizeWindow(xDisplay(display), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void ScreenWindow::size(int& width, int& height) const
{
    XWindowAttributes attributes{};
    if (display) {
        const ErrorsIgnored ignored(xDisplay(display));
        if (!XGetWindowAttributes(xDisplay(display), window, &attributes)) attributes = {};
    }
    width = attributes.width;
    height = attributes.height;
}

ScreenImage ScreenWindow::read() const
{
    ScreenImage image;
    size(image.width, image.height);
    if (image.width <= 0 || image.height <= 0) return {};
    XImage* pixels = nullptr;
    {
        const ErrorsIgnored ignored(xDisplay(display));
        pixels = XGetImage(xDisplay(display), window, 0, 0, static_cast<unsigned>(image.width),
                           static_cast<unsigned>(image.height), AllPlanes, ZPixmap);
    }
    if (!pixels) return {};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            image.pixels.push_back({channel(pixel, pixels->red_mask), channel(pixel, pixels->green_mask),
                                    channel(pixel, pixels->blue_mask)});
        }
    XDestroyImage(pixels);
    return image;
}

ScreenBox nonBlackBox(const ScreenImage& image, int darkest)
{
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const ScreenPixel& p = image.at(x, y);
            if (p.r + p.g + p.b <= darkest) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < 0 ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

bool nearlySame(const ScreenBox& a, const ScreenBox& b)
{
    return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 && std::abs(a.width - b.width) <= 1 &&
           std::abs(a.height - b.height) <= 1;
}

std::string describe(const ScreenBox& box)
{
    return std::to_string(box.width) + "x" + std::to_string(box.height) + "+" + std::to_string(box.left) + "+" +
           std::to_string(box.top);
}

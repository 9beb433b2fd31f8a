#pragma once
// The window, its drawing surface and the OpenGL context: what the demo system needs from
// the windowing system to open one window and draw into it with OpenGL 1.1.
//
// Frames are drawn into an off-screen frame buffer of exactly the requested size and format;
// `swapBuffers` copies it to the window, scaled with its aspect kept, and then swaps the window.
// To the code that draws with OpenGL 1.1, that buffer is simply the back buffer; code with frame
// buffers of its own binds it again with `bindFrame`.

#include "demosystem/platform/events.h"

namespace demosystem::platform {

struct Window;       // the one main window
struct DrawSurface;  // the window's drawable, what the frames are drawn into
struct GLContext;    // an OpenGL context: a compatibility one unless a core profile is asked for

struct PixelFormat {
    unsigned colourBits;  // 32: 8 bits per channel; 16: 5-6-5
    unsigned depthBits;   // 16, 24 or 32
    bool doubleBuffer;
};

// The program's name to the desktop: the window's class, which task bars and docks match with
// its desktop entry, and its icon as PNG bytes (kept, not copied). Set before the window opens;
// without it the class is the windowing system's default and the window has no icon.
void nameProgram(const char* windowClass, const unsigned char* iconPng, unsigned iconPngSize);

// Starts (and stops) the windowing system for windows whose messages go to `proc`.
bool registerWindowClass(WindowProc proc);
void unregisterWindowClass();

// Creates the window hidden, with a drawing area of width × height that the viewer or a window
// manager may resize. A fullscreen window covers the desktop in the desktop's own mode (where no
// window manager runs, as a borderless window of the desktop's size): the monitor's mode is never
// changed, so nothing needs restoring after a crash, and whether the window is fullscreen is
// decided here alone.
Window* createWindow(const char* title, unsigned width, unsigned height, bool fullscreen);
void showWindow(Window* window);  // shows it, raises it and gives it the keyboard focus
void setWindowTitle(Window* window, const char* title);
// Takes the window out of fullscreen before it goes: what restoring the display mode amounts to.
void restoreDisplayMode();
void destroyWindow(Window* window);
void showCursor(bool visible);

DrawSurface* getDrawSurface(Window* window);
void releaseDrawSurface(Window* window, DrawSurface* surface);
// Records the format of the frame buffer that the next context of this surface draws into.
bool setPixelFormat(DrawSurface* surface, const PixelFormat& format);

// The context the next `createContext` makes: by default a compatibility context of whatever
// version the driver gives; or a core profile of at least the version named; a debug context
// besides when `debug` is set. Asked before the window is created.
struct ContextAttributes {
    bool core = false;
    int majorVersion = 0;  // 0: the driver's choice
    int minorVersion = 0;
    bool debug = false;
};
void requestContext(const ContextAttributes& attributes);
// Whether the current context is a core profile, which has no fixed-function pipeline.
bool coreContext();
// The address of an OpenGL function of the current context, null where the driver has none.
void* openGLFunction(const char* name);

// Creates the context with its off-screen frame buffer, which lives exactly as long as it does.
GLContext* createContext(DrawSurface* surface);
// Makes `context` current on this thread with its frame buffer bound; a null context releases it.
bool makeCurrent(DrawSurface* surface, GLContext* context);
void deleteContext(GLContext* context);
void swapBuffers(DrawSurface* surface);

// Binds the frame for drawing and reading: what the production draws into, and what the swap
// presents. The swap presents the frame whatever is bound then; a production that drew its last
// pass into frame buffer 0 has that picture taken as the frame.
void bindFrame();
// The frame's size in pixels: the drawing area times the render scale.
void frameSize(unsigned& width, unsigned& height);

// Frames may be drawn at a multiple of the window's size, for a sharper picture on a large
// screen: `scale` from 1 to 4, or `fitRenderScale` for the largest whose frame fits the screen
// in device pixels. Asked before the window is created; the context settles it.
constexpr double fitRenderScale = 0;
void requestRenderScale(double scale);
// The multiple the frames of the current context are drawn at: 1 unless a scale was asked for
// and the driver can draw and copy frames that large.
double renderScale();
// Whether the current context takes textures of any size, not only powers of two.
bool texturesOfAnySize();

// Called at every swap once the frame is in the window and before the window is shown, with the
// window's own frame buffer bound for drawing (window pixels, origin at the lower left): what is
// drawn there lies over the presented picture and its bars and never enters the frame itself.
// For the developer mode's overlay; null (the default) draws nothing.
using PresentedHook = void (*)(int windowWidth, int windowHeight);
void onFramePresented(PresentedHook hook);

}  // namespace demosystem::platform

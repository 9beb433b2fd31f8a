#pragma once
// The window, its drawing surface and the OpenGL context: what the demo system needs from
// the windowing system to open one window and draw into it with OpenGL 1.1.
//
// Frames are drawn into an off-screen frame buffer of exactly the requested size and format;
// `swapBuffers` copies it to the window, scaled with its aspect kept, and then swaps the window.
// To the code that draws, that buffer is simply the back buffer.

#include "platform/events.h"

namespace platform {

struct Window;       // the one main window
struct DrawSurface;  // the window's drawable, what the frames are drawn into
struct GLContext;    // an OpenGL compatibility context

struct PixelFormat {
    unsigned colourBits;  // 32: 8 bits per channel; 16: 5-6-5
    unsigned depthBits;   // 16, 24 or 32
    bool doubleBuffer;
};

// Starts (and stops) the windowing system for windows whose messages go to `proc`.
bool registerWindowClass(WindowProc proc);
void unregisterWindowClass();

// Fullscreen covers the desktop in its own mode: the monitor's mode is never changed, so
// entering only marks the window to be created as fullscreen and restoring leaves that state.
bool enterFullscreenMode(unsigned width, unsigned height, unsigned colourBits);
void restoreDisplayMode();
void showCursor(bool visible);

// Creates the window hidden, with a drawing area of width × height (the desktop when fullscreen).
Window* createWindow(const char* title, unsigned width, unsigned height, bool fullscreen);
void showWindow(Window* window);  // shows it, raises it and gives it the keyboard focus
void setWindowTitle(Window* window, const char* title);
void destroyWindow(Window* window);

DrawSurface* getDrawSurface(Window* window);
void releaseDrawSurface(Window* window, DrawSurface* surface);
// Records the format of the frame buffer that the next context of this surface draws into.
bool setPixelFormat(DrawSurface* surface, const PixelFormat& format);

GLContext* createContext(DrawSurface* surface);
// Makes `context` current on this thread with its frame buffer bound; a null context releases it.
bool makeCurrent(DrawSurface* surface, GLContext* context);
void deleteContext(GLContext* context);
void swapBuffers(DrawSurface* surface);

}  // namespace platform

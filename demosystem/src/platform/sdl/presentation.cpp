// The letterboxed copy of the finished frame into the window; see presentation.h.
//
// The copy goes into the window as the X server or the compositor has it at that moment: whatever
// a window manager made of the fullscreen request, a resize or a HiDPI output.

#include "platform/sdl/presentation.h"

#include <algorithm>

#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {
namespace {

struct Presentation {
    PresentedHook presentedHook = nullptr;
};

Presentation& presentation()
{
    static Presentation state;
    return state;
}

// The size of the window's drawable now: the system's, where it knows better than SDL (X11).
// Elsewhere (Wayland) the client sizes the drawable itself, in pixels of the output, which SDL
// reports.
void drawableSize(SDL_Window* window, int& width, int& height)
{
    if (!desktop::shownSize(window, width, height)) SDL_GL_GetDrawableSize(window, &width, &height);
}

// Copies the finished frame to a window of that size: scaled to fit, aspect kept, centred.
void copyLetterboxed(const GLContext& context, int windowWidth, int windowHeight)
{
    auto& gl = frameBufferCalls();
    const DrawSurface& surface = *context.surface;
    const double scale = std::min(double(windowWidth) / surface.width, double(windowHeight) / surface.height);
    const int width = static_cast<int>(surface.width * scale + 0.5);
    const int height = static_cast<int>(surface.height * scale + 0.5);
    const int left = (windowWidth - width) / 2;
    const int bottom = (windowHeight - height) / 2;

    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (width != windowWidth || height != windowHeight) {
        const GLfloat black[4] = {0, 0, 0, 1};
        gl.clearBufferfv(GL_COLOR, 0, black);
    }
    const bool sameSize = width == int(surface.width) && height == int(surface.height);
    gl.blitFramebuffer(0, 0, surface.width, surface.height, left, bottom, left + width, bottom + height,
                       GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    bindOffscreenFrame(context.frame);
}

}  // namespace

void presentFrame(const GLContext& context)
{
    int windowWidth = 0, windowHeight = 0;
    drawableSize(context.surface->window->sdlWindow, windowWidth, windowHeight);
    // A minimised or unmapped window has nothing to show; the run goes on regardless.
    if (windowWidth <= 0 || windowHeight <= 0) return;
    if (context.frame) copyLetterboxed(context, windowWidth, windowHeight);
    if (const PresentedHook hook = presentation().presentedHook) {
        if (context.frame) frameBufferCalls().bindFramebuffer(GL_FRAMEBUFFER, 0);
        hook(windowWidth, windowHeight);
        bindOffscreenFrame(context.frame);
    }
}

void onFramePresented(PresentedHook hook) { presentation().presentedHook = hook; }

}  // namespace demosystem::platform

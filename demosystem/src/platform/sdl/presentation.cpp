// The finished frame and its letterboxed copy into the window; see presentation.h.
//
// The copy goes into the window as the X server or the compositor has it at that moment: whatever
// a window manager made of the fullscreen request, a resize or a HiDPI output. It reads the frame
// buffer itself, whatever the production left bound.

#include "platform/sdl/presentation.h"

#include <algorithm>

#include "demosystem/log/log.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {
namespace {

struct Presentation {
    PresentedHook presentedHook = nullptr;
    bool warnedOfSmallWindow = false;
};

Presentation& presentation()
{
    static Presentation state;
    return state;
}

// Copies the finished frame to a window of that size: scaled to fit, aspect kept, centred.
void copyLetterboxed(const GLContext& context, int windowWidth, int windowHeight)
{
    auto& gl = frameBufferCalls();
    const DrawSurface& surface = *context.surface;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, context.frame.frameBuffer);
    const double scale = std::min(double(windowWidth) / surface.width, double(windowHeight) / surface.height);
    const int width = static_cast<int>(surface.width * scale + 0.5);
    const int height = static_cast<int>(surface.height * scale + 0.5);
    const int left = (windowWidth - width) / 2;
    const int bottom = (windowHeight - height) / 2;

    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
#ifdef __EMSCRIPTEN__
    // After each frame it shows, the browser hands the page a fresh drawing buffer, which it
    // clears at the first draw or clear into it but not at a blit: the overlay drawn after the
    // copy of a paused frame would clear the copy away. Our own clear comes first.
    constexpr bool clearFirst = true;
#else
    constexpr bool clearFirst = false;
#endif
    if (clearFirst || width != windowWidth || height != windowHeight) {
        const GLfloat black[4] = {0, 0, 0, 1};
        gl.clearBufferfv(GL_COLOR, 0, black);
    }
    const bool sameSize = width == int(surface.width) && height == int(surface.height);
    gl.blitFramebuffer(0, 0, surface.width, surface.height, left, bottom, left + width, bottom + height,
                       GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    bindOffscreenFrame(context.frame);
}

}  // namespace

// The size of the window's drawable: the system's, where it knows better than SDL (X11).
// Elsewhere (Wayland) the client sizes the drawable itself, in pixels of the output, which SDL
// reports.
ShownWindow shownWindow(const GLContext& context)
{
    ShownWindow shown;
    SDL_Window* window = context.surface->window->sdlWindow;
    if (!desktop::shownSize(window, shown.width, shown.height))
        SDL_GL_GetDrawableSize(window, &shown.width, &shown.height);
    return shown;
}

// A production that ends its last pass as desktop tutorials do, with frame buffer 0 bound, has
// drawn into the window's lower-left corner: that picture is the frame, taken into the frame
// buffer so that capture and presentation read the same one in a window and fullscreen alike.
void finishFrame(const GLContext& context, const ShownWindow& window)
{
    if (!context.frame) return;
    auto& gl = frameBufferCalls();
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    if (drawn == 0) {
        const DrawSurface& surface = *context.surface;
        if ((window.width < int(surface.width) || window.height < int(surface.height)) &&
            !presentation().warnedOfSmallWindow) {
            presentation().warnedOfSmallWindow = true;
            logLine("platform",
                    "the frame was drawn into the window (frame buffer 0), which is smaller than the frame's "
                    "%ux%u: bind the frame with demosystem::gl::bindFrame() to draw all of it",
                    surface.width, surface.height);
        }
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, context.frame.frameBuffer);
        gl.blitFramebuffer(0, 0, surface.width, surface.height, 0, 0, surface.width, surface.height,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    bindOffscreenFrame(context.frame);
}

void presentFrame(const GLContext& context, const ShownWindow& window)
{
    // A minimised or unmapped window has nothing to show; the run goes on regardless.
    if (window.width <= 0 || window.height <= 0) return;
    if (context.frame) copyLetterboxed(context, window.width, window.height);
    if (const PresentedHook hook = presentation().presentedHook) {
        if (context.frame) frameBufferCalls().bindFramebuffer(GL_FRAMEBUFFER, 0);
        hook(window.width, window.height);
        bindOffscreenFrame(context.frame);
    }
}

void onFramePresented(PresentedHook hook) { presentation().presentedHook = hook; }

}  // namespace demosystem::platform

// The window, its drawing surface and the OpenGL context on SDL2.
//
// The context is a compatibility context, so OpenGL 1.1 calls work, unless the production asks
// for a core profile (requestContext). Frames are drawn into a frame buffer object of the
// requested size (times the render scale, when one is asked for) and format, made with the
// context and gone with it; the swap blits it to the window, scaled with its aspect kept and
// black bars where the shapes differ, into the window as the X server or the compositor has it at
// that moment: whatever a window manager made of the fullscreen request, a resize or a HiDPI
// output. The swap reads the frame buffer itself, whatever the production left bound. Without
// frame buffer objects (a very old driver) frames are drawn straight into the window instead, at
// scale 1.

#include <SDL.h>
#include <GL/gl.h>

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"
#include "platform/sdl/leaveScreen.h"
#include "platform/sdl/sdlWindow.h"
#include "platform/sdl/waylandSeat.h"
#include "platform/sdl/x11Window.h"
#include "platform/seamState.h"

namespace demosystem::platform {

struct Window {
    SDL_Window* sdlWindow = nullptr;
};

struct DrawSurface {
    Window* window = nullptr;
    PixelFormat format{32, 16, true};
    unsigned width = 0;
    unsigned height = 0;
};

struct GLContext {
    SDL_GLContext sdlContext = nullptr;
    DrawSurface* surface = nullptr;
    GLuint frameBuffer = 0;  // 0: drawing straight into the window
    GLuint colourBuffer = 0;
    GLuint depthBuffer = 0;
};

namespace {

struct FrameBufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    PFNGLCLEARBUFFERFVPROC clearBufferfv = nullptr;

    bool load()
    {
        auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
        renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
        framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
        checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
        blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(get("glBlitFramebuffer"));
        clearBufferfv = reinterpret_cast<PFNGLCLEARBUFFERFVPROC>(get("glClearBufferfv"));
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
               blitFramebuffer && clearBufferfv;
    }
};

struct WindowBackend {
    WindowProc windowProc = nullptr;
    PresentedHook presentedHook = nullptr;
    bool cursorVisible = true;
    Window window;
    DrawSurface surface;
    GLContext context;
    FrameBufferCalls gl;
    ContextAttributes requestedContext;
    bool warnedOfSmallWindow = false;
    double requestedScale = 1;
    double scale = 1;          // of the current frame buffer
    unsigned windowWidth = 0;  // the drawing area the frames are made for
    unsigned windowHeight = 0;
};

WindowBackend& backend()
{
    static WindowBackend state;
    return state;
}

void applyCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(backend().cursorVisible ? SDL_ENABLE : SDL_DISABLE);
}

GLenum colourStorage(unsigned colourBits) { return colourBits == 16 ? GL_RGB565 : GL_RGBA8; }

GLenum depthStorage(unsigned depthBits)
{
    return depthBits >= 32 ? GL_DEPTH_COMPONENT32 : depthBits >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}

// Builds the off-screen frame buffer of the context's surface; leaves 0 (draw into the window)
// when the driver cannot.
void createFrameBuffer(GLContext& context)
{
    auto& gl = backend().gl;
    if (!gl.load()) return;
    const DrawSurface& surface = *context.surface;
    gl.genRenderbuffers(1, &context.colourBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, context.colourBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, colourStorage(surface.format.colourBits), surface.width, surface.height);
    gl.genRenderbuffers(1, &context.depthBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, context.depthBuffer);
    gl.genFramebuffers(1, &context.frameBuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, context.frameBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context.colourBuffer);
    // Not every driver renders into a 32-bit depth buffer: step down until one is complete.
    for (unsigned depthBits = surface.format.depthBits;; depthBits -= 8) {
        gl.bindRenderbuffer(GL_RENDERBUFFER, context.depthBuffer);
        gl.renderbufferStorage(GL_RENDERBUFFER, depthStorage(depthBits), surface.width, surface.height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, context.depthBuffer);
        if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        if (depthBits <= 16) {
            std::fprintf(stderr, "(platform) no off-screen frame buffer, drawing into the window\n");
            gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.deleteFramebuffers(1, &context.frameBuffer);
            gl.deleteRenderbuffers(1, &context.colourBuffer);
            gl.deleteRenderbuffers(1, &context.depthBuffer);
            context.frameBuffer = context.colourBuffer = context.depthBuffer = 0;
            return;
        }
    }
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
}

// The size of the window's drawable now. SDL's own idea of it can be wrong on X11: with no
// window manager to grant a fullscreen request, SDL takes the desktop's size while the window
// keeps its own. The X server knows. Elsewhere (Wayland) the client sizes the drawable itself,
// in pixels of the output, which SDL reports.
void drawableSize(const Window& window, int& width, int& height)
{
    if (!x11::viewableSize(window.sdlWindow, width, height)) SDL_GL_GetDrawableSize(window.sdlWindow, &width, &height);
}

// A production that ends its last pass as desktop tutorials do, with frame buffer 0 bound, has
// drawn into the window's lower-left corner: that picture is the frame, taken into the frame
// buffer so that capture and presentation read the same one in a window and fullscreen alike.
void takeFrameFromWindow(const GLContext& context, int windowWidth, int windowHeight)
{
    auto& gl = backend().gl;
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    if (drawn != 0) return;
    const DrawSurface& surface = *context.surface;
    if ((windowWidth < int(surface.width) || windowHeight < int(surface.height)) && !backend().warnedOfSmallWindow) {
        backend().warnedOfSmallWindow = true;
        logLine("platform",
                "the frame was drawn into the window (frame buffer 0), which is smaller than the frame's "
                "%ux%u: bind the frame with demosystem::gl::bindFrame() to draw all of it",
                surface.width, surface.height);
    }
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, context.frameBuffer);
    gl.blitFramebuffer(0, 0, surface.width, surface.height, 0, 0, surface.width, surface.height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
}

// Copies the finished frame to a window of that size: scaled to fit, aspect kept, centred.
void presentFrameBuffer(const GLContext& context, int windowWidth, int windowHeight)
{
    auto& gl = backend().gl;
    const DrawSurface& surface = *context.surface;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, context.frameBuffer);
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
    gl.bindFramebuffer(GL_FRAMEBUFFER, context.frameBuffer);
}

// The largest multiple of width × height that the output shows pixel for pixel: the desktop for
// a fullscreen window, the window's own drawable (more than its size on a high-density screen).
double fittingScale(SDL_Window* window, unsigned width, unsigned height, bool fullscreen)
{
    int outputWidth = int(width), outputHeight = int(height);
    SDL_DisplayMode desktop;
    if (!fullscreen)
        SDL_GL_GetDrawableSize(window, &outputWidth, &outputHeight);
    else if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &desktop) == 0)
        outputWidth = desktop.w, outputHeight = desktop.h;
    const double scale = std::min(double(outputWidth) / width, double(outputHeight) / height);
    return std::clamp(scale, 1.0, 4.0);
}

unsigned scaled(unsigned size, double scale) { return unsigned(std::lround(size * scale)); }

unsigned nextPowerOfTwo(unsigned size)
{
    unsigned power = 1;
    while (power < size)
        power *= 2;
    return power;
}

// Draws at the wanted scale when the driver can: the frame must fit a render buffer, and a copy
// of it a texture (a power of two where the driver has no other sizes). Needs a current context.
void settleRenderScale(DrawSurface& surface)
{
    auto& state = backend();
    double scale = state.scale;
    const unsigned width = scaled(state.windowWidth, scale), height = scaled(state.windowHeight, scale);
    if (scale != 1) {
        GLint maxTexture = 0, maxRenderBuffer = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderBuffer);
        const unsigned side = std::max(width, height);
        const unsigned texture = texturesOfAnySize() ? side : nextPowerOfTwo(side);
        if (texture > unsigned(maxTexture) || side > unsigned(maxRenderBuffer)) {
            std::printf(
                "(platform) render scale %g needs textures of %u pixels, the driver has %d: drawing at "
                "scale 1\n",
                scale, texture, maxTexture);
            scale = 1;
        }
    }
    state.scale = scale;
    surface.width = scaled(state.windowWidth, scale);
    surface.height = scaled(state.windowHeight, scale);
}

// Whether SDL fell back to drawing nowhere, which it does when no display answers.
bool videoFellBack()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
           !(requested && SDL_strcmp(requested, driver) == 0);
}

}  // namespace

Window* mainWindowOrNull() { return backend().window.sdlWindow ? &backend().window : nullptr; }
WindowProc windowProcOrNull() { return backend().windowProc; }

bool registerWindowClass(WindowProc proc)
{
    if (seam::takeFailure(seam::Step::RegisterWindowClass)) return false;
    // Closing the window must reach the window procedure, not end SDL's loop by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (wayland::seatlessCompositorAhead()) {
        const char* x11Display = SDL_getenv("DISPLAY");
        if (!x11Display || !*x11Display) {
            std::fprintf(stderr,
                         "(platform) cannot open the display: the Wayland compositor offers no seat "
                         "(no keyboard or pointer), and no X display is set to use instead\n");
            return false;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    }
    nameWindowClass();
    // A busy X server now and then refuses a connection: a display that is set gets a few tries.
    const int tries = SDL_getenv("DISPLAY") ? 3 : 1;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "(platform) cannot open the display: %s\n", SDL_GetError());
            return false;
        }
        if (!videoFellBack()) break;
        // Drawing nowhere would show the viewer nothing: that counts as no display.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (attempt == tries) {
            std::fprintf(stderr, "(platform) cannot open the display: no display is available (is DISPLAY set?)\n");
            return false;
        }
        SDL_Delay(100);
    }
    backend().windowProc = proc;
    applyCursor();
    return true;
}

void unregisterWindowClass()
{
    backend().windowProc = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Out of fullscreen the window would show the last frame at its windowed size until it is
// destroyed: it leaves the screen first.
void restoreDisplayMode()
{
    if (SDL_Window* window = backend().window.sdlWindow) {
        desktop::leaveScreenAtOnce(window);
        SDL_SetWindowFullscreen(window, 0);
    }
}

void showCursor(bool visible)
{
    backend().cursorVisible = visible;
    applyCursor();
}

Window* createWindow(const char* title, unsigned width, unsigned height, bool fullscreen)
{
    if (seam::takeFailure(seam::Step::CreateWindow)) return nullptr;
#ifdef __EMSCRIPTEN__
    // The browser has no compatibility context: OpenGL 1.1 is emscripten's emulation over WebGL 2,
    // which SDL makes as an ES 3 context (frame buffers, blits, textures of any size).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#else
    const ContextAttributes& wanted = backend().requestedContext;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        wanted.core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    if (wanted.majorVersion) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, wanted.majorVersion);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, wanted.minorVersion);
    }
    if (wanted.debug) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // used only when frames go straight to the window
    // Windowed, the viewer (or a tiling window manager) may resize it: the picture follows.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (fullscreen ? 0 : SDL_WINDOW_RESIZABLE);
    int windowWidth = int(width), windowHeight = int(height);
    SDL_Rect desktop{};
    if (fullscreen && x11::withoutWindowManager() && SDL_GetDisplayBounds(0, &desktop) == 0) {
        // Nobody would grant a fullscreen request (and SDL would wait for an answer): a
        // borderless window of the desktop's size at its corner covers the screen just as well.
        flags |= SDL_WINDOW_BORDERLESS;
        windowWidth = desktop.w;
        windowHeight = desktop.h;
    } else if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* sdlWindow = SDL_CreateWindow(title, desktop.x, desktop.y, windowWidth, windowHeight, flags);
    if (!sdlWindow) {
        std::fprintf(stderr, "(platform) cannot create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    backend().window.sdlWindow = sdlWindow;
    showProgramIcon(sdlWindow);
    backend().surface = DrawSurface{&backend().window, {32, 16, true}, width, height};
    backend().windowWidth = width;
    backend().windowHeight = height;
    const double scale = backend().requestedScale;
    backend().scale = scale == fitRenderScale ? fittingScale(sdlWindow, width, height, fullscreen) : scale;
    return &backend().window;
}

void showWindow(Window* window)
{
    if (seam::state().windowHidden) return;
    SDL_ShowWindow(window->sdlWindow);
    SDL_RaiseWindow(window->sdlWindow);
}

void setWindowTitle(Window* window, const char* title) { SDL_SetWindowTitle(window->sdlWindow, title); }

void destroyWindow(Window* window)
{
    desktop::leaveScreenAtOnce(window->sdlWindow);
    SDL_DestroyWindow(window->sdlWindow);
    window->sdlWindow = nullptr;
}

DrawSurface* getDrawSurface(Window* window)
{
    if (seam::takeFailure(seam::Step::GetDrawSurface) || !window || !window->sdlWindow) return nullptr;
    return &backend().surface;
}

void releaseDrawSurface(Window*, DrawSurface*) {}

bool setPixelFormat(DrawSurface* surface, const PixelFormat& format)
{
    surface->format = format;
    return true;
}

GLContext* createContext(DrawSurface* surface)
{
    if (seam::takeFailure(seam::Step::CreateContext)) return nullptr;
    SDL_GLContext sdlContext = SDL_GL_CreateContext(surface->window->sdlWindow);
    if (!sdlContext) {
        std::fprintf(stderr, "(platform) cannot create an OpenGL context: %s\n", SDL_GetError());
        return nullptr;
    }
    backend().context = GLContext{sdlContext, surface, 0, 0, 0};
    settleRenderScale(*surface);
    createFrameBuffer(backend().context);
    if (!backend().context.frameBuffer && backend().scale != 1) {
        // Frames drawn into the window have the window's size.
        backend().scale = 1;
        settleRenderScale(*surface);
    }
    if (backend().requestedScale != 1)
        std::printf("(platform) drawing at scale %g: frames of %ux%u\n", backend().scale, surface->width,
                    surface->height);
    SDL_GL_MakeCurrent(surface->window->sdlWindow, nullptr);  // current only once made current
    return &backend().context;
}

bool makeCurrent(DrawSurface* surface, GLContext* context)
{
    if (!context) return SDL_GL_MakeCurrent(surface->window->sdlWindow, nullptr) == 0;
    if (seam::takeFailure(seam::Step::MakeCurrent)) return false;
    if (SDL_GL_MakeCurrent(surface->window->sdlWindow, context->sdlContext) != 0) return false;
    if (context->frameBuffer) backend().gl.bindFramebuffer(GL_FRAMEBUFFER, context->frameBuffer);
    return true;
}

// The frame buffer and its render buffers are objects of this context alone, so deleting the
// context deletes them too.
void deleteContext(GLContext* context)
{
    SDL_GL_DeleteContext(context->sdlContext);
    *context = GLContext{};
}

void swapBuffers(DrawSurface* surface)
{
    const GLContext& context = backend().context;
    int windowWidth = 0, windowHeight = 0;
    drawableSize(*surface->window, windowWidth, windowHeight);
    if (context.frameBuffer) {
        takeFrameFromWindow(context, windowWidth, windowHeight);
        backend().gl.bindFramebuffer(GL_FRAMEBUFFER, context.frameBuffer);
    }
    if (const auto& hook = seam::state().frameHook) hook(surface->width, surface->height);
    // A minimised or unmapped window has nothing to show; the run goes on regardless.
    const bool viewable = windowWidth > 0 && windowHeight > 0;
    if (context.frameBuffer && viewable) presentFrameBuffer(context, windowWidth, windowHeight);
    if (const PresentedHook hook = backend().presentedHook; hook && viewable) {
        if (context.frameBuffer) backend().gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        hook(windowWidth, windowHeight);
        if (context.frameBuffer) backend().gl.bindFramebuffer(GL_FRAMEBUFFER, context.frameBuffer);
    }
    SDL_GL_SwapWindow(surface->window->sdlWindow);
#ifdef __EMSCRIPTEN__
    // The page shows a frame when the browser gets its turn: the main loop stops here (ASYNCIFY)
    // until the browser asks for the next frame, and carries on as on the desktop.
    web::waitForAnimationFrame();
#endif
}

void requestRenderScale(double scale) { backend().requestedScale = scale; }

double renderScale() { return backend().context.sdlContext ? backend().scale : 1; }

bool texturesOfAnySize()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return (version && version[0] >= '2') || (extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two"));
}

void onFramePresented(PresentedHook hook) { backend().presentedHook = hook; }

void requestContext(const ContextAttributes& attributes) { backend().requestedContext = attributes; }

bool coreContext() { return backend().context.sdlContext && backend().requestedContext.core; }

void* openGLFunction(const char* name) { return SDL_GL_GetProcAddress(name); }

void bindFrame()
{
    if (backend().context.sdlContext) backend().gl.bindFramebuffer(GL_FRAMEBUFFER, backend().context.frameBuffer);
}

void frameSize(unsigned& width, unsigned& height)
{
    width = backend().surface.width;
    height = backend().surface.height;
}

}  // namespace demosystem::platform

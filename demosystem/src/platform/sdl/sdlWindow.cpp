// The window, its drawing surface and the OpenGL context on SDL2.
//
// The context is a compatibility context, so OpenGL 1.1 calls work, unless the production asks
// for a core profile (requestContext). Frames are drawn into an
// off-screen frame buffer (offscreenFrame.h) of the requested size, times the render scale
// (renderScale.h), and format, made with the context and gone with it; the swap presents it in the
// window (presentation.h). Without frame buffer objects (a very old driver) frames are drawn
// straight into the window instead, at scale 1. What SDL cannot tell alike on every system (a
// window manager, the window's real size) is the desktop's to answer (desktop.h).

// Before the hooks: on Windows GL/gl.h brings windows.h, whose CreateWindow macro the
// declaration of seam::Step and its uses here must both see.
#include <SDL.h>
#include <GL/gl.h>

#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"
#include "platform/hookState.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/presentation.h"
#include "platform/sdl/renderScale.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {
namespace {

struct WindowBackend {
    WindowProc windowProc = nullptr;
    ContextAttributes requestedContext;
    bool cursorVisible = true;
    Window window;
    DrawSurface surface;
    GLContext context;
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
const GLContext* liveContextOrNull() { return backend().context.sdlContext ? &backend().context : nullptr; }

bool registerWindowClass(WindowProc proc)
{
    if (takeFailure(seam::Step::RegisterWindowClass)) return false;
    // Closing the window must reach the window procedure, not end SDL's loop by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!desktop::chooseVideoDriver()) return false;
    // A window nobody sees needs no display: without one it is drawn off-screen.
    if (hooks().windowHidden && !desktop::displayNamed()) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    nameWindowClass();
    const int tries = desktop::displayOpenTries();
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logError("platform", "cannot open the display: %s", SDL_GetError());
            return false;
        }
        if (!videoFellBack()) break;
        // Drawing nowhere would show the viewer nothing: that counts as no display.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (attempt == tries) {
            logError("platform", "cannot open the display: no display is available (is DISPLAY set?)");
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
    if (takeFailure(seam::Step::CreateWindow)) return nullptr;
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
    if (fullscreen && !desktop::windowManagerRuns() && SDL_GetDisplayBounds(0, &desktop) == 0) {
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
        logError("platform", "cannot create the window: %s", SDL_GetError());
        return nullptr;
    }
    backend().window.sdlWindow = sdlWindow;
    showProgramIcon(sdlWindow);
    backend().surface = DrawSurface{&backend().window, {32, 16, true}, width, height};
    takeWantedRenderScale(sdlWindow, width, height, fullscreen);
    return &backend().window;
}

void showWindow(Window* window)
{
    if (hooks().windowHidden) return;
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
    if (takeFailure(seam::Step::GetDrawSurface) || !window || !window->sdlWindow) return nullptr;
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
    if (takeFailure(seam::Step::CreateContext)) return nullptr;
    SDL_GLContext sdlContext = SDL_GL_CreateContext(surface->window->sdlWindow);
    if (!sdlContext) {
        logError("platform", "cannot create an OpenGL context: %s", SDL_GetError());
        return nullptr;
    }
    GLContext& context = backend().context;
    context = GLContext{sdlContext, surface, {}};
    settleRenderScale(*surface);
    context.frame = createOffscreenFrame(surface->width, surface->height, surface->format);
    if (!context.frame) settleWithoutScale(*surface);
    reportRenderScale(*surface);
    SDL_GL_MakeCurrent(surface->window->sdlWindow, nullptr);  // current only once made current
    return &context;
}

bool makeCurrent(DrawSurface* surface, GLContext* context)
{
    if (!context) return SDL_GL_MakeCurrent(surface->window->sdlWindow, nullptr) == 0;
    if (takeFailure(seam::Step::MakeCurrent)) return false;
    if (SDL_GL_MakeCurrent(surface->window->sdlWindow, context->sdlContext) != 0) return false;
#ifdef __EMSCRIPTEN__
    web::mendEmulatedShaders();
#endif
    bindOffscreenFrame(context->frame);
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
    const ShownWindow window = shownWindow(context);
    finishFrame(context, window);
    if (const auto& hook = hooks().frameHook) hook(surface->width, surface->height);
    presentFrame(context, window);
    SDL_GL_SwapWindow(surface->window->sdlWindow);
#ifdef __EMSCRIPTEN__
    // The page shows a frame when the browser gets its turn: the main loop stops here (ASYNCIFY)
    // until the browser asks for the next frame, and carries on as on the desktop.
    web::waitForAnimationFrame();
#endif
}

void requestContext(const ContextAttributes& attributes) { backend().requestedContext = attributes; }

bool coreContext() { return backend().context.sdlContext && backend().requestedContext.core; }

void* openGLFunction(const char* name)
{
#ifdef __EMSCRIPTEN__
    if (void* own = web::ownOpenGLFunction(name)) return own;
#endif
    return SDL_GL_GetProcAddress(name);
}

// Without an off-screen frame buffer the frame is the window's own, frame buffer 0.
void bindFrame()
{
    if (!backend().context.sdlContext) return;
    if (const auto bind = frameBufferCalls().bindFramebuffer) bind(GL_FRAMEBUFFER, backend().context.frame.frameBuffer);
}

void frameSize(unsigned& width, unsigned& height)
{
    width = backend().surface.width;
    height = backend().surface.height;
}

}  // namespace demosystem::platform

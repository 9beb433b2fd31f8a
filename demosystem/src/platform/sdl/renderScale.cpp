// The render scale; see renderScale.h and window.h.

#include "platform/sdl/renderScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "demosystem/log/log.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {
namespace {

struct RenderScale {
    double requested = 1;
    double scale = 1;        // of the current frame buffer
    unsigned areaWidth = 0;  // the drawing area the frames are made for
    unsigned areaHeight = 0;
};

RenderScale& renderScaleState()
{
    static RenderScale state;
    return state;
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

void sizeFrames(DrawSurface& surface, double scale)
{
    auto& state = renderScaleState();
    state.scale = scale;
    surface.width = scaled(state.areaWidth, scale);
    surface.height = scaled(state.areaHeight, scale);
}

}  // namespace

void takeWantedRenderScale(SDL_Window* window, unsigned width, unsigned height, bool fullscreen)
{
    auto& state = renderScaleState();
    state.areaWidth = width;
    state.areaHeight = height;
    state.scale = state.requested == fitRenderScale ? fittingScale(window, width, height, fullscreen) : state.requested;
}

// Draws at the wanted scale when the driver can: the frame must fit a render buffer, and a copy
// of it a texture (a power of two where the driver has no other sizes).
void settleRenderScale(DrawSurface& surface)
{
    const auto& state = renderScaleState();
    double scale = state.scale;
    const unsigned width = scaled(state.areaWidth, scale), height = scaled(state.areaHeight, scale);
    if (scale != 1) {
        GLint maxTexture = 0, maxRenderBuffer = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderBuffer);
        const unsigned side = std::max(width, height);
        const unsigned texture = texturesOfAnySize() ? side : nextPowerOfTwo(side);
        if (texture > unsigned(maxTexture) || side > unsigned(maxRenderBuffer)) {
            logLine("platform", "render scale %g needs textures of %u pixels, the driver has %d: drawing at scale 1",
                    scale, texture, maxTexture);
            scale = 1;
        }
    }
    sizeFrames(surface, scale);
}

void settleWithoutScale(DrawSurface& surface) { sizeFrames(surface, 1); }

void reportRenderScale(const DrawSurface& surface)
{
    const auto& state = renderScaleState();
    if (state.requested != 1)
        logLine("platform", "drawing at scale %g: frames of %ux%u", state.scale, surface.width, surface.height);
}

void requestRenderScale(double scale) { renderScaleState().requested = scale; }

double renderScale() { return liveContextOrNull() ? renderScaleState().scale : 1; }

bool texturesOfAnySize()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return (version && version[0] >= '2') || (extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two"));
}

}  // namespace demosystem::platform

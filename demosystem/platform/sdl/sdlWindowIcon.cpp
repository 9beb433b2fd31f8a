// The program's icon on its window, and the window's class name: what task bars and docks use to
// show the window as the installed program (its desktop entry names the same class). The icon is
// the PNG compiled in from resources/, decoded with stb_image (PNG only, to keep it small).

#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "demosystem/platform/sdl/sdlWindow.h"

extern "C" const unsigned char windowIconPng[];
extern "C" const unsigned windowIconPng_size;

namespace platform {

namespace {
constexpr char className[] = "kelvador";
}

void nameWindowClass()
{
    // Read when the display is opened; a class the user chose in the environment stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", className, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", className, 0);
}

void showProgramIcon(SDL_Window* window)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(windowIconPng, int(windowIconPng_size), &width, &height, &channels, 4);
    if (!pixels) return;  // a window without its icon is still the window
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

}  // namespace platform

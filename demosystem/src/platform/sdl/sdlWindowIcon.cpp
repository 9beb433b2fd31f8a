// The program's icon on its window, and the window's class name: what task bars and docks use to
// show the window as the installed program (its desktop entry names the same class). Both come
// from the production (nameProgram); the icon is a PNG, decoded with stb_image (PNG only, to keep
// it small).

#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "demosystem/platform/window.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {

namespace {

struct ProgramName {
    const char* windowClass = nullptr;
    const unsigned char* iconPng = nullptr;
    unsigned iconPngSize = 0;
};

ProgramName& programName()
{
    static ProgramName name;
    return name;
}

}  // namespace

void nameProgram(const char* windowClass, const unsigned char* iconPng, unsigned iconPngSize)
{
    programName() = {windowClass, iconPng, iconPngSize};
}

void nameWindowClass()
{
    const char* windowClass = programName().windowClass;
    if (!windowClass) return;
    // Read when the display is opened; a class the user chose in the environment stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
}

void showProgramIcon(SDL_Window* window)
{
    const ProgramName& name = programName();
    if (!name.iconPng) return;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(name.iconPng, int(name.iconPngSize), &width, &height, &channels, 4);
    if (!pixels) return;  // a window without its icon is still the window
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

}  // namespace demosystem::platform

// The program's folder as SDL finds it on each system (/proc/self/exe, GetModuleFileName).

#include "demosystem/platform/programFolder.h"

#include <SDL.h>

namespace platform {

std::string programFolder()
{
    char* folder = SDL_GetBasePath();  // needs no SDL_Init
    if (!folder) return {};
    std::string path = folder;
    SDL_free(folder);
    return path;
}

}  // namespace platform

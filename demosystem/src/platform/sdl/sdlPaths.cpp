// The paths of paths.h: the folder of a path by the standard library's rules, the program's
// folder as SDL finds it on each system (/proc/self/exe, GetModuleFileName).

#include "platform/paths.h"

#include <SDL.h>

#include <filesystem>

namespace demosystem::platform {

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().generic_string();
    return folder.empty() ? "." : folder;
}

std::string programFolder()
{
    char* folder = SDL_GetBasePath();  // needs no SDL_Init
    if (!folder) return {};
    std::string path = folder;
    SDL_free(folder);
    return path;
}

}  // namespace demosystem::platform

// The program put together; see program.h.

#include "demosystem/program/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "demosystem/image/imageLoader.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/window.h"

namespace demosystem {

DemoSystem& assembleProgram(const Production& production, const ProgramOptions& options)
{
    platform::nameProgram(production.windowClass, production.iconPng, production.iconPngSize);
    meshObject = new MeshObject;
    demoSystem = new DemoSystem(options.width, options.height, 32, 16, options.fullscreen, "demo", "");
    imageLoader = new ImageLoader;
    demoSystem->startUpCallback = options.startUp ? options.startUp : production.startUp;
    demoSystem->frameCallback = production.frame;
    return *demoSystem;
}

bool dataFolderHere()
{
    struct stat info;
    return stat("data", &info) == 0 && S_ISDIR(info.st_mode);
}

bool enterDataFolder()
{
    if (dataFolderHere()) return true;
#ifndef _WIN32
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || length == sizeof program) return false;
    const std::string path(program, static_cast<std::size_t>(length));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    struct stat info;
    if (stat((folder + "data").c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    if (chdir(folder.c_str()) != 0) return false;
#endif
    return dataFolderHere();
}

}  // namespace demosystem

// Opens the GTK dialog module (gtkDialog.cpp), a shared object beside the program.
//
// The module lies in lib/demosystem/ of the build folder and of the install prefix. The program
// looks for it there from its own folder, or from the parent of it: the build folder holds the
// demo itself and, in tests/, the test programs; an installed program sits in the prefix's bin/.
// A program built against the installed framework elsewhere finds it last by its name alone,
// through the library path that the framework's CMake package and pkg-config file link into the
// program (its RUNPATH: the installed lib/demosystem/, wherever the install was moved to). Once
// open the module stays loaded: a toolkit that has started cannot be unloaded from its process.

#include <dlfcn.h>
#include <unistd.h>

#include "platform/dialogModule.h"

namespace demosystem::platform {
namespace {

// The program's own module, under the parent of the program's folder or under the folder
// itself; else its bare name, which the dynamic linker looks for in the program's library path.
std::string ownModuleFile()
{
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length > 0 && length < ssize_t(sizeof program)) {
        const std::string path(program, static_cast<std::size_t>(length));
        const std::string folder = path.substr(0, path.rfind('/'));
        for (const std::string& candidate : {folder + "/../" DEMO_DIALOG_MODULE, folder + "/" DEMO_DIALOG_MODULE})
            if (access(candidate.c_str(), F_OK) == 0) return candidate;
    }
    return DEMO_DIALOG_MODULE_NAME;
}

}  // namespace

// Opening an open library only counts it again.
const DialogModule* loadDialogModule(const std::string& moduleFile, const DialogHost* host, std::string& why)
{
    const std::string file = moduleFile.empty() ? ownModuleFile() : moduleFile;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "cannot open " + file;
        return nullptr;
    }
    const auto open = reinterpret_cast<OpenDialogModule>(dlsym(library, dialogModuleEntry));
    const DialogModule* module = open ? open(host) : nullptr;
    if (module && module->version == dialogModuleVersion) return module;
    why = file + " is not a dialog module of this program";
    return nullptr;
}

}  // namespace demosystem::platform

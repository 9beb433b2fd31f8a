// Opens the GTK dialog module (gtkDialog.cpp), a shared object beside the program.
//
// The module lies in lib/demosystem/ of the build folder and of the install prefix. The program
// looks for it there from its own folder, or from the parent of it: the build folder holds the
// demo itself and, in tests/, the test programs; an installed program sits in the prefix's bin/.
// A program built against the installed framework elsewhere finds it last on its library path,
// which the framework's CMake package and pkg-config file link into the program (its RUNPATH:
// the installed lib/demosystem/, wherever the install was moved to). Once
// open the module stays loaded: a toolkit that has started cannot be unloaded from its process.

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "platform/dialogModule.h"

namespace demosystem::platform {
namespace {

// The module in a folder of the program's library path (its RUNPATH first), looked for here
// rather than left to dlopen with the bare name: a runtime that wraps dlopen (a sanitizer's)
// would have the dynamic linker search its own path instead of the program's. Empty if none.
std::string onProgramsLibraryPath()
{
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size;
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* paths = reinterpret_cast<Dl_serinfo*>(buffer.data());
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, paths) != 0 || dlinfo(program, RTLD_DI_SERINFO, paths) != 0) return {};
    for (unsigned i = 0; i < paths->dls_cnt; ++i) {
        const std::string candidate = std::string(paths->dls_serpath[i].dls_name) + "/" DEMO_DIALOG_MODULE_NAME;
        if (access(candidate.c_str(), F_OK) == 0) return candidate;
    }
    return {};
}

// The program's own module, under the parent of the program's folder or under the folder
// itself, else on the program's library path; else its bare name, for dlopen to say why not.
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
    const std::string onPath = onProgramsLibraryPath();
    return onPath.empty() ? DEMO_DIALOG_MODULE_NAME : onPath;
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

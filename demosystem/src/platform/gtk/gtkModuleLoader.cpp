// Opens the GTK dialog module (gtkDialog.cpp), a shared object beside the program.
//
// The module lies in lib/demosystem/ of the build folder and of the install prefix. The program
// looks for it there from its own folder, or from the parent of it: the build folder holds the
// demo itself and, in tests/, the test programs; an installed program sits in the prefix's bin/.
// A program built against the installed framework elsewhere finds it last where the framework
// was installed. Nothing else is searched, so no other folder can put a library into the program. Once open the
// module stays loaded: a toolkit that has started cannot be unloaded from its process.

#include <dlfcn.h>
#include <unistd.h>

#include "platform/dialogModule.h"

namespace demosystem::platform {
namespace {

// The program's own module, under the parent of the program's folder, under the folder itself,
// or where the framework was installed; when it is in none, the first place is the one named in
// the error. Empty when the program's folder is unknown.
std::string ownModuleFile()
{
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || length == sizeof program) return "";
    const std::string path(program, static_cast<std::size_t>(length));
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string candidates[] = {folder + "/../" DEMO_DIALOG_MODULE, folder + "/" DEMO_DIALOG_MODULE,
                                      DEMO_DIALOG_MODULE_INSTALLED};
    for (const std::string& candidate : candidates)
        if (access(candidate.c_str(), F_OK) == 0) return candidate;
    return candidates[0];
}

}  // namespace

// Opening an open library only counts it again.
const DialogModule* loadDialogModule(const std::string& moduleFile, const DialogHost* host, std::string& why)
{
    const std::string file = moduleFile.empty() ? ownModuleFile() : moduleFile;
    if (file.empty()) {
        why = "the program's folder is unknown";
        return nullptr;
    }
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

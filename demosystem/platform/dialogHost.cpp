// The calls of dialog.h and dialogSeam.h, served by the dialog module (dialogModule.h), which is
// opened when a dialog is shown: a program that shows none never loads the dialog's toolkit.
//
// The module lies in lib/kelvador/ of the build folder and of the install prefix. The program
// looks for it there from its own folder, or from the parent of it: the build folder holds the
// demo itself and, in tests/, the test programs; an installed program sits in the prefix's bin/.
// Nothing else is searched, so no other folder can put a library into the program. Once open the
// module stays loaded: a toolkit that has started cannot be unloaded from its process.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "demosystem/platform/dialog.h"
#include "demosystem/platform/dialogModule.h"
#include "demosystem/platform/dialogSeam.h"
#include "demosystem/platform/quitRequest.h"
#include "demosystem/platform/seamState.h"

namespace platform {
namespace {

struct DialogHostState {
    std::string moduleFile;                // a test's choice; empty: the program's own module
    const DialogModule* module = nullptr;  // the one that shows the current dialog
    seam::DialogScript script;
};

DialogHostState& dialogHost()
{
    static DialogHostState state;
    return state;
}

constexpr DialogHost programSide{quitRequestPending};

// The program's own module, under the parent of the program's folder or else under the folder
// itself; when it is in neither, the first place is the one named in the error. Empty when the
// program's folder is unknown.
std::string ownModuleFile()
{
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || length == sizeof program) return "";
    const std::string path(program, static_cast<std::size_t>(length));
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string candidates[] = {folder + "/../" DEMO_DIALOG_MODULE, folder + "/" DEMO_DIALOG_MODULE};
    for (const std::string& candidate : candidates)
        if (access(candidate.c_str(), F_OK) == 0) return candidate;
    return candidates[0];
}

// The module, or null with the reason in `why`. Opening an open library only counts it again.
const DialogModule* openDialogModule(std::string& why)
{
    const std::string file = dialogHost().moduleFile.empty() ? ownModuleFile() : dialogHost().moduleFile;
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
    const DialogModule* module = open ? open(&programSide) : nullptr;
    if (module && module->version == dialogModuleVersion) return module;
    why = file + " is not a dialog module of this program";
    return nullptr;
}

void runScript(Dialog* dialog, void* script) { (*static_cast<seam::DialogScript*>(script))(dialog); }

}  // namespace

bool showModalDialog(int templateId, DialogProc proc)
{
    seam::DialogScript script = std::exchange(dialogHost().script, nullptr);
    std::string why;
    if (const DialogModule* module = openDialogModule(why)) {
        dialogHost().module = module;
        char moduleWhy[256] = "";
        if (module->showModalDialog(templateId, proc, script ? runScript : nullptr, &script, moduleWhy,
                                    sizeof moduleWhy))
            return true;
        why = moduleWhy;
    }
    std::fprintf(stderr, "(platform) cannot show dialog %d: %s\n", templateId, why.c_str());
    return false;
}

// A dialog exists only inside a module's `showModalDialog`, so the module is there for it.
void setDialogCheck(Dialog* dialog, int controlId, bool checked)
{
    dialogHost().module->setDialogCheck(dialog, controlId, checked);
}

bool isDialogChecked(Dialog* dialog, int controlId) { return dialogHost().module->isDialogChecked(dialog, controlId); }

void showDialogMessageBox(Dialog* owner, const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& recorder = seam::state().messageBoxRecorder) {
        recorder(caption, text, icon);
        return;
    }
    dialogHost().module->showDialogMessageBox(owner, caption, text, icon);
}

namespace seam {

void scriptDialog(DialogScript script) { dialogHost().script = std::move(script); }

void useDialogModule(const char* file) { dialogHost().moduleFile = file ? file : ""; }

void clickDialogControl(Dialog* dialog, int controlId) { dialogHost().module->clickDialogControl(dialog, controlId); }

void closeDialogWindow(Dialog* dialog) { dialogHost().module->closeDialogWindow(dialog); }

}  // namespace seam

}  // namespace platform

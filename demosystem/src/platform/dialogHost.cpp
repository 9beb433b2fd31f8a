// The calls of dialog.h and dialogSeam.h, served by the dialog module (dialogModule.h), which is
// opened when a dialog is shown (loadDialogModule, one per system): a program that shows none
// never loads the dialog's toolkit.

#include <string>
#include <utility>

#include "demosystem/log/log.h"
#include "demosystem/platform/dialog.h"
#include "platform/dialogModule.h"
#include "platform/dialogSeam.h"
#include "platform/hookState.h"
#include "platform/quitRequest.h"

namespace demosystem::platform {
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

DialogHost programSide{quitRequestPending, writeLogLine, nullptr, 0};

void runScript(Dialog* dialog, void* script) { (*static_cast<seam::DialogScript*>(script))(dialog); }

}  // namespace

bool showModalDialog(int templateId, DialogProc proc)
{
    seam::DialogScript script = std::exchange(dialogHost().script, nullptr);
    std::string why;
    if (const DialogModule* module = loadDialogModule(dialogHost().moduleFile, &programSide, why)) {
        dialogHost().module = module;
        char moduleWhy[256] = "";
        if (module->showModalDialog(templateId, proc, script ? runScript : nullptr, &script, moduleWhy,
                                    sizeof moduleWhy))
            return true;
        why = moduleWhy;
    }
    logError("platform", "cannot show dialog %d: %s", templateId, why.c_str());
    return false;
}

void setDialogPicture(const unsigned char* bmp, std::size_t size)
{
    programSide.picture = bmp;
    programSide.pictureSize = bmp ? size : 0;
}

// A dialog exists only inside a module's `showModalDialog`, so the module is there for it.
void setDialogCheck(Dialog* dialog, int controlId, bool checked)
{
    dialogHost().module->setDialogCheck(dialog, controlId, checked);
}

bool isDialogChecked(Dialog* dialog, int controlId) { return dialogHost().module->isDialogChecked(dialog, controlId); }

void showDialogMessageBox(Dialog* owner, const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& handler = hooks().messageBoxHandler) {
        handler(caption, text, icon);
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

}  // namespace demosystem::platform

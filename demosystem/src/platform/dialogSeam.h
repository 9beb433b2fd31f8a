#pragma once
// Test hooks of the dialogs: a script that runs inside the next dialog's modal loop once the
// dialog is up, and what the script can do there with the real widgets. The demo sets none.

#include <functional>

#include "demosystem/platform/dialog.h"

namespace demosystem::platform::seam {

using DialogScript = std::function<void(Dialog* dialog)>;
// Runs `script` once, in the next dialog shown; an empty script removes one that is waiting.
void scriptDialog(DialogScript script);

// Opens dialogs from the module `file` instead of the program's own (null: the program's own).
void useDialogModule(const char* file);

// What a mouse click on the control does (a check box toggles, a radio button takes the check),
// and what the window manager's close box does.
void clickDialogControl(Dialog* dialog, int controlId);
void closeDialogWindow(Dialog* dialog);

}  // namespace demosystem::platform::seam

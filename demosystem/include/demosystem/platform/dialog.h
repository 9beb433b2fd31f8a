#pragma once
// Modal dialogs built from the dialog templates in the program's resources. A dialog procedure
// gets an init message before the dialog is shown, a command for each control the viewer
// clicks (or the keyboard presses) and a close message for the close box. The dialog ends only
// when its procedure posts a quit request, which stays pending for the caller to take.

#include <cstddef>

#include "demosystem/platform/messageBox.h"

namespace demosystem::platform {

struct Dialog;

enum class DialogMessage { Init, Command, Close };

// `controlId` is the control's identifier for a command, 0 otherwise.
using DialogProc = long (*)(Dialog* dialog, DialogMessage message, int controlId);

// Shows dialog template `templateId` and runs it until a quit request is posted. Returns false,
// with one line on standard error saying why, when it cannot be shown (no display, no such
// template); nothing else is reported to the caller.
bool showModalDialog(int templateId, DialogProc proc);

// The picture the dialogs shown from now on carry in place of their template's: a BMP file's bytes
// (16, 24 or 32 bits per pixel; kept, not copied). Null: the template's own picture.
void setDialogPicture(const unsigned char* bmp, std::size_t size);

// The check state of a check box or radio button. Checking a radio button unchecks the others
// of its group; unchecking one leaves the whole group unchecked.
void setDialogCheck(Dialog* dialog, int controlId, bool checked);
bool isDialogChecked(Dialog* dialog, int controlId);

// A message box owned by the dialog: modal, and shown over it.
void showDialogMessageBox(Dialog* owner, const char* caption, const char* text, MessageIcon icon);

}  // namespace demosystem::platform

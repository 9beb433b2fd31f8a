// The dialogs on Windows: Win32 dialogs from the templates in the program's own resources
// (demosystem/resources/windows/demo.rc), built into the program, so loadDialogModule hands out
// this table.
//
// The dialog is made modeless and run in a loop of our own until a quit request is pending, which
// is left pending for the caller: the dialog procedure ends it with a quit request, never with
// EndDialog. The dialog manager does the keys as a dialog box does: Tab and the arrows move, Enter
// presses the default button, Escape is a cancel command (which the procedure may ignore), and the
// close box and Alt+F4 are a close message.

#include <windows.h>

#include <cstdio>

#include "platform/dialogModule.h"

namespace demosystem::platform {

struct Dialog {
    HWND window = nullptr;
    DialogProc proc = nullptr;
};

namespace {

const DialogHost* programSide = nullptr;

INT_PTR CALLBACK dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        dialog = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        dialog->window = window;
        dialog->proc(dialog, DialogMessage::Init, 0);
        return FALSE;  // no initial focus
    case WM_COMMAND:
        if (dialog && HIWORD(wParam) == BN_CLICKED) dialog->proc(dialog, DialogMessage::Command, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        if (dialog) dialog->proc(dialog, DialogMessage::Close, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

bool isRadioButton(HWND control)
{
    const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool showModalDialog(int templateId, DialogProc proc, DialogShownHook shown, void* shownContext, char* why,
                     std::size_t whySize)
{
    Dialog dialog;
    dialog.proc = proc;
    HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), nullptr,
                                     dialogWindowProc, reinterpret_cast<LPARAM>(&dialog));
    if (!window) {
        std::snprintf(why, whySize, "no dialog template %d (error %lu)", templateId, GetLastError());
        return false;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (shown && !programSide->quitRequestPending()) shown(&dialog, shownContext);
    MSG message;
    while (!programSide->quitRequestPending() && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DestroyWindow(window);
    return true;
}

// Win32 leaves the group to the caller when a check is set by hand: a radio button's check moves.
void setDialogCheck(Dialog* dialog, int controlId, bool checked)
{
    HWND control = GetDlgItem(dialog->window, controlId);
    if (!control) return;
    if (checked && isRadioButton(control)) {
        for (HWND other = GetNextDlgGroupItem(dialog->window, control, FALSE); other && other != control;
             other = GetNextDlgGroupItem(dialog->window, other, FALSE))
            if (isRadioButton(other)) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageA(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool isDialogChecked(Dialog* dialog, int controlId)
{
    return IsDlgButtonChecked(dialog->window, controlId) == BST_CHECKED;
}

void showDialogMessageBox(Dialog* owner, const char* caption, const char* text, MessageIcon icon)
{
    const UINT iconStyle = icon == MessageIcon::Warning       ? MB_ICONWARNING
                           : icon == MessageIcon::Information ? MB_ICONINFORMATION
                                                              : 0;
    MessageBoxA(owner->window, text, caption, MB_OK | iconStyle);
}

void clickDialogControl(Dialog* dialog, int controlId)
{
    if (HWND control = GetDlgItem(dialog->window, controlId)) SendMessageA(control, BM_CLICK, 0, 0);
}

void closeDialogWindow(Dialog* dialog) { SendMessageA(dialog->window, WM_SYSCOMMAND, SC_CLOSE, 0); }

constexpr DialogModule win32DialogModule{
    dialogModuleVersion,  showModalDialog,    setDialogCheck,    isDialogChecked,
    showDialogMessageBox, clickDialogControl, closeDialogWindow,
};

}  // namespace

const DialogModule* loadDialogModule(const std::string& file, const DialogHost* host, std::string& why)
{
    if (!file.empty()) {
        why = "the dialogs are built into the program on Windows; there is no module " + file + " to open";
        return nullptr;
    }
    programSide = host;
    return &win32DialogModule;
}

}  // namespace demosystem::platform

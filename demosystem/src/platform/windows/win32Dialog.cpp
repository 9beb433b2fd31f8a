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
#include <cstring>

#include "demosystem/log/log.h"
#include "platform/dialogModule.h"

namespace demosystem::platform {

struct Dialog {
    HWND window = nullptr;
    DialogProc proc = nullptr;
};

namespace {

const DialogHost* programSide = nullptr;

// The program's picture (setDialogPicture) as a bitmap, or null when it gave none or it is no
// BMP the dialogs take: the file header, the information header (with its three masks for bit
// fields) and every row it promises inside the file, 16, 24 or 32 bits a pixel.
HBITMAP programPicture()
{
    const unsigned char* file = programSide->picture;
    const std::size_t size = programSide->pictureSize;
    BITMAPFILEHEADER header;
    BITMAPINFOHEADER info;
    if (!file || size < sizeof header + sizeof info || file[0] != 'B' || file[1] != 'M') return nullptr;
    std::memcpy(&header, file, sizeof header);
    std::memcpy(&info, file + sizeof header, sizeof info);
    const bool bitFields = info.biCompression == BI_BITFIELDS;
    if (info.biSize < sizeof info || (info.biCompression != BI_RGB && !bitFields) ||
        (info.biBitCount != 16 && info.biBitCount != 24 && info.biBitCount != 32) || info.biWidth <= 0 ||
        info.biWidth > 65535 || info.biHeight == 0 || info.biHeight < -65535 || info.biHeight > 65535)
        return nullptr;
    const std::size_t masks = bitFields ? 3 * sizeof(DWORD) : 0;
    const std::size_t rowBytes = (std::size_t(info.biWidth) * info.biBitCount / 8 + 3) / 4 * 4;
    const std::size_t rows = std::size_t(info.biHeight < 0 ? -info.biHeight : info.biHeight);
    if (sizeof header + info.biSize + masks > size || header.bfOffBits > size ||
        (size - header.bfOffBits) / rowBytes < rows)
        return nullptr;
    const auto* described = reinterpret_cast<const BITMAPINFO*>(file + sizeof header);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &described->bmiHeader, CBM_INIT, file + header.bfOffBits, described,
                                    DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The template's picture control (the one static bitmap) shows the program's picture instead.
void showProgramPicture(HWND window)
{
    if (!programSide->picture) return;
    HBITMAP bitmap = programPicture();
    if (!bitmap) {
        logLine("dialog", "the program's picture is not a BMP of 16, 24 or 32 bits per pixel: the template's is shown");
        return;
    }
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
            SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            return;  // the control keeps it while the dialog lives
        }
    DeleteObject(bitmap);
}

INT_PTR CALLBACK dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        dialog = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        dialog->window = window;
        showProgramPicture(window);
        dialog->proc(dialog, DialogMessage::Init, 0);
        return FALSE;  // no initial focus
    case WM_COMMAND:
        if (dialog && HIWORD(wParam) == BN_CLICKED) dialog->proc(dialog, DialogMessage::Command, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        if (dialog) dialog->proc(dialog, DialogMessage::Close, 0);
        return TRUE;
    default: return FALSE;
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
    HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), nullptr, dialogWindowProc,
                                     reinterpret_cast<LPARAM>(&dialog));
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

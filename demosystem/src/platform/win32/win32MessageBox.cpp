// Message boxes on Windows: the system's own, modal to the program. When one cannot be shown the
// caption and the text go to standard error.

#include <windows.h>

#include <cstdio>

#include "demosystem/platform/messageBox.h"
#include "platform/seamState.h"

namespace demosystem::platform {

void showMessageBox(const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& recorder = seam::state().messageBoxRecorder) {
        recorder(caption, text, icon);
        return;
    }
    const UINT iconStyle = icon == MessageIcon::Warning       ? MB_ICONWARNING
                           : icon == MessageIcon::Information ? MB_ICONINFORMATION
                                                              : 0;
    if (MessageBoxA(nullptr, text, caption, MB_OK | MB_TASKMODAL | iconStyle) == 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace demosystem::platform

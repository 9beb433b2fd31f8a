// Message boxes on Windows: the system's own, modal to the program. When one cannot be shown the
// caption and the text go to standard error.

#include <windows.h>

#include "demosystem/log/log.h"
#include "demosystem/platform/messageBox.h"
#include "platform/hookState.h"

namespace demosystem::platform {

void showMessageBox(const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& handler = hooks().messageBoxHandler) {
        handler(caption, text, icon);
        return;
    }
    const UINT iconStyle = icon == MessageIcon::Warning       ? MB_ICONWARNING
                           : icon == MessageIcon::Information ? MB_ICONINFORMATION
                                                              : 0;
    if (MessageBoxA(nullptr, text, caption, MB_OK | MB_TASKMODAL | iconStyle) == 0)
        logUntagged(LogStream::Error, "platform", "%s: %s", caption, text);
}

}  // namespace demosystem::platform

// Message boxes in the browser: the caption and the text go to the browser's console (standard
// error, which emscripten writes there as an error). A modal box of the page's own would stop the
// one thread the page has, and the failures it reports end the run, which the page shows anyway.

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
    logUntagged(LogStream::Error, "platform", "%s: %s", caption, text);
}

}  // namespace demosystem::platform

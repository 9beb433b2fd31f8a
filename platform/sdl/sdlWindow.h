#pragma once
// What the backend files share about the one window and the message queue, for this folder only.

#include "platform/events.h"

namespace platform {

Window* mainWindowOrNull();
WindowProc windowProcOrNull();

// Whether a posted quit request waits to be taken; the dialog's modal loop runs until one does.
bool quitRequestPending();

}  // namespace platform

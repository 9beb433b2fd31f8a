#pragma once
// What the SDL backend's files share about the one window, for this folder only.

#include "platform/events.h"

namespace platform {

Window* mainWindowOrNull();
WindowProc windowProcOrNull();

}  // namespace platform

// Message boxes through SDL, which can show them with or without a window of its own.

#include <SDL.h>

#include <cstdio>

#include "platform/messageBox.h"
#include "platform/seamState.h"

namespace platform {

void showMessageBox(const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& recorder = seam::state().messageBoxRecorder) {
        recorder(caption, text, icon);
        return;
    }
    const Uint32 flags = icon == MessageIcon::Warning       ? SDL_MESSAGEBOX_WARNING
                         : icon == MessageIcon::Information ? SDL_MESSAGEBOX_INFORMATION
                                                            : 0;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) != 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace platform

// Message boxes through SDL, which can show them with or without a window of its own. A quit
// signal while a box is up ends the box (desktop.h), posts the quit request that SDL would have
// queued, and later boxes go to standard error unshown. Where no window manager would, the box
// is put on top and given the keys (desktop.h).

#include <SDL.h>

#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/messageBox.h"
#include "platform/hookState.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {

void showMessageBox(const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& handler = hooks().messageBoxHandler) {
        handler(caption, text, icon);
        return;
    }
    const Uint32 flags = icon == MessageIcon::Warning       ? SDL_MESSAGEBOX_WARNING
                         : icon == MessageIcon::Information ? SDL_MESSAGEBOX_INFORMATION
                                                            : 0;
    bool shown = false;
    if (!desktop::quitEndedABox()) {
        desktop::beginModalBox();
        desktop::beginBoxOnTop(caption);
        // One button that Enter and Escape both press, as a system's message box has.
        const SDL_MessageBoxButtonData ok{
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
        const SDL_MessageBoxData box{flags, nullptr, caption, text, 1, &ok, nullptr};
        int pressed = 0;
        shown = SDL_ShowMessageBox(&box, &pressed) == 0;
        const Window* window = mainWindowOrNull();
        desktop::endBoxOnTop(window ? window->sdlWindow : nullptr);
        if (desktop::endModalBox()) postQuitMessage(0);
    }
    if (!shown) logUntagged(LogStream::Error, "platform", "%s: %s", caption, text);
}

}  // namespace demosystem::platform

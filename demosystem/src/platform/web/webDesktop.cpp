// What the SDL part asks of the system (desktop.h), in the browser: the page is no X server and no
// Wayland compositor, so SDL's emscripten driver answers alone; a page has no setup dialog (its
// options come from the page's address), so the dialog module is never there; and the browser
// shows a frame only once it has its turn again.

#include <emscripten.h>

#include "platform/dialogModule.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlWindow.h"

namespace demosystem::platform {

bool desktop::chooseVideoDriver() { return true; }

bool desktop::displayNamed() { return true; }

int desktop::displayOpenTries() { return 1; }

bool desktop::windowManagerRuns() { return true; }

bool desktop::shownSize(SDL_Window*, int&, int&) { return false; }

// A canvas leaves nothing on a screen to take away.
void desktop::leaveScreenAtOnce(SDL_Window*) {}

// Resumed by ASYNCIFY when the promise settles, with the frame on show.
// clang-format off
EM_ASYNC_JS(void, waitForAnimationFrameInJs, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });
// clang-format on

void web::waitForAnimationFrame() { waitForAnimationFrameInJs(); }

const DialogModule* loadDialogModule(const std::string&, const DialogHost*, std::string& why)
{
    why = "a web page has no setup dialog";
    return nullptr;
}

}  // namespace demosystem::platform

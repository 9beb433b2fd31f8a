// What the SDL part asks of the system (desktop.h), on Windows: there is always the one desktop,
// which manages every window and grants fullscreen, and SDL knows each window's size. The
// message boxes are the system's own (win32MessageBox.cpp), so none of SDL's needs guarding.

#include "platform/sdl/desktop.h"

namespace demosystem::platform {

bool desktop::chooseVideoDriver() { return true; }

bool desktop::displayNamed() { return true; }

int desktop::displayOpenTries() { return 1; }

bool desktop::windowManagerRuns() { return true; }

bool desktop::shownSize(SDL_Window*, int&, int&) { return false; }

}  // namespace demosystem::platform

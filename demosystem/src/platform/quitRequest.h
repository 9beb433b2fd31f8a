#pragma once
// The posted quit request, which no backend owns: the window's message queue hands it out as a
// quit message, and a dialog's modal loop runs until one is pending. `postQuitMessage` (events.h)
// posts it. It lives apart from any event queue, so it also works before the windowing system is
// started (the setup dialog ends its modal loop with one).

namespace demosystem::platform {

bool quitRequestPending();

// Takes the pending request and its code; false when none is pending.
bool takeQuitRequest(int& code);

}  // namespace demosystem::platform

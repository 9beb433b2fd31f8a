#pragma once
// Ctrl+C and SIGTERM while a production's start-up runs. The windowing layer turns them into a
// quit message, which the main loop reads between frames; a start-up reads no messages, so a long
// one (or one that waits) would keep the program for as long as it lasts. Between the two calls
// below either signal ends the program at once, with the exit code 128 + the signal's number, as
// a shell reports a program a signal ended; before and after, they are the quit message again.
// On Windows, where the console's Ctrl+C reaches the program otherwise, both do nothing.

namespace platform {

void endAtOnceOnQuitSignals();
void quitSignalsToMessages();

}  // namespace platform

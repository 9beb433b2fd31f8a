#pragma once
// Ctrl+C and SIGTERM while a production's start-up runs. The windowing layer turns them into a
// quit message, which the main loop reads between frames; a start-up reads no messages, so a long
// one (or one that waits) would keep the program for as long as it lasts. Between the two calls
// below either signal ends the program at once with `exitCode`: the code the program ends with
// when it quits (0 for the demo, as after the quit message), which a call made meanwhile may
// change (the capture tool's, which has written nothing yet). Before and after, they are the quit
// message again. On Windows the signals are the console's Ctrl+C, Ctrl+Break and close.

namespace demosystem::platform {

void endAtOnceOnQuitSignals(int exitCode);
void quitSignalsToMessages();

}  // namespace demosystem::platform

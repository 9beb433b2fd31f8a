// Quit signals during a start-up on POSIX; see startUpSignals.h. The handlers they replace (the
// windowing layer's) are kept and put back.

#include "platform/startUpSignals.h"

#include <signal.h>
#include <unistd.h>

namespace demosystem::platform {

namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM};
struct sigaction replaced[2];
bool installed = false;
volatile sig_atomic_t exitCodeOnSignal = 0;

void endAtOnce(int) { _exit(exitCodeOnSignal); }

}  // namespace

void endAtOnceOnQuitSignals(int exitCode)
{
    exitCodeOnSignal = exitCode;
    if (installed) return;
    struct sigaction ending = {};
    ending.sa_handler = endAtOnce;
    sigemptyset(&ending.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(quitSignals[i], &ending, &replaced[i]);
    installed = true;
}

void quitSignalsToMessages()
{
    if (!installed) return;
    for (int i = 0; i < 2; ++i)
        sigaction(quitSignals[i], &replaced[i], nullptr);
    installed = false;
}

}  // namespace demosystem::platform

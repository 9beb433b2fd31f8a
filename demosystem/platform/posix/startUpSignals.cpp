// Quit signals during a start-up on POSIX; see startUpSignals.h. The handlers they replace (the
// windowing layer's) are kept and put back.

#include "demosystem/platform/startUpSignals.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM};
struct sigaction replaced[2];
bool installed = false;

void endAtOnce(int signal) { _exit(128 + signal); }

}  // namespace

void endAtOnceOnQuitSignals()
{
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

}  // namespace platform

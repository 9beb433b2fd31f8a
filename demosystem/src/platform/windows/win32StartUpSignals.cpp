// Quit signals during a start-up on Windows (startUpSignals.h): Ctrl+C and Ctrl+Break in the
// console the program was started from (parentConsole.cpp attaches it), and the console's close.
// The system calls a console's control handlers, the last one added first, on a thread of its
// own; the C runtime's, behind SDL's SIGINT handler, would only queue a quit message, which a
// start-up never reads. Between the two calls ours comes first and ends the process at once, as
// _exit does on POSIX: no exit handlers and no library teardown, which could wait on a lock that
// the start-up holds.

#include <windows.h>

#include "platform/startUpSignals.h"

namespace demosystem::platform {

namespace {

volatile LONG exitCodeOnSignal = 0;
bool installed = false;

BOOL WINAPI endAtOnce(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    TerminateProcess(GetCurrentProcess(), UINT(exitCodeOnSignal));
    return TRUE;
}

}  // namespace

void endAtOnceOnQuitSignals(int exitCode)
{
    exitCodeOnSignal = exitCode;
    if (!installed) installed = SetConsoleCtrlHandler(endAtOnce, TRUE) != 0;
}

void quitSignalsToMessages()
{
    if (!installed) return;
    SetConsoleCtrlHandler(endAtOnce, FALSE);
    installed = false;
}

}  // namespace demosystem::platform

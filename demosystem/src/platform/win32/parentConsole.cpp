// The demo is a GUI program on Windows, so a double click opens no console window. Started from a
// console, its console lines still go there: before main, the streams that have nowhere to go are
// pointed at the console of the process that started it, when there is one. Streams a caller
// redirected (to a file or a pipe) stay as they are.

#include <windows.h>

#include <cstdio>

namespace demosystem {

namespace {

struct ParentConsole {
    ParentConsole()
    {
        const bool outMissing = !GetStdHandle(STD_OUTPUT_HANDLE);
        const bool errorMissing = !GetStdHandle(STD_ERROR_HANDLE);
        if (!(outMissing || errorMissing) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
        if (outMissing) std::freopen("CONOUT$", "w", stdout);
        if (errorMissing) std::freopen("CONOUT$", "w", stderr);
    }
};

const ParentConsole parentConsole;

}  // namespace

}  // namespace demosystem

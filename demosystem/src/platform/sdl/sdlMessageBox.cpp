// Message boxes through SDL, which can show them with or without a window of its own.
//
// On X11, SDL shows a box from a child process it forks and waits for, and its own handlers of
// SIGINT and SIGTERM only note a quit for the event queue, in the child as in the program: a
// Ctrl+C or a session manager's SIGTERM would leave the box, and the program waiting on it,
// until someone clicks. While a box is up, a quit signal ends the box instead, posts the quit
// request that SDL would have queued, and later boxes go to standard error unshown.

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "demosystem/platform/events.h"
#include "demosystem/platform/messageBox.h"
#include "platform/seamState.h"

namespace demosystem::platform {
namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM};
constexpr int maxChildrenBefore = 16;  // children the program already has, which are not the box

// What the signal handler needs, prepared before the box, since the handler may only make
// async-signal-safe calls.
struct BoxSignals {
    pid_t program = 0;
    char childrenPath[64] = {};  // /proc's list of the children of the thread that shows the box
    pid_t childrenBefore[maxChildrenBefore] = {};
    int childrenBeforeCount = 0;
    volatile std::sig_atomic_t showing = 0;
    volatile std::sig_atomic_t quitSignalled = 0;
    struct sigaction previous[2] = {};
    bool forkWatched = false;
};

BoxSignals boxSignals;

// Reads up to `capacity` process ids from /proc's children list; async-signal-safe.
int readChildren(const char* path, pid_t* children, int capacity)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return 0;
    char text[256];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    int count = 0;
    pid_t pid = 0;
    for (ssize_t i = 0; i <= length && count < capacity; ++i) {
        if (i < length && text[i] >= '0' && text[i] <= '9') {
            pid = pid * 10 + (text[i] - '0');
        } else if (pid > 0) {
            children[count++] = pid;
            pid = 0;
        }
    }
    return count;
}

void endBox(int signal)
{
    // The box's own process (it inherits this handler across SDL's fork): the box goes.
    if (getpid() != boxSignals.program) _exit(128 + signal);
    boxSignals.quitSignalled = 1;
    // A signal to the program alone: end the box's process, which SDL is waiting for.
    pid_t children[maxChildrenBefore * 2];
    const int count = readChildren(boxSignals.childrenPath, children, maxChildrenBefore * 2);
    for (int i = 0; i < count; ++i) {
        bool before = false;
        for (int j = 0; j < boxSignals.childrenBeforeCount; ++j)
            before = before || children[i] == boxSignals.childrenBefore[j];
        if (!before) kill(children[i], SIGKILL);
    }
}

// In every child forked while a box is being shown: a quit signal that came before SDL forked the
// box's process found no process to end, so that process ends as soon as it exists.
void endBoxBeforeItShows()
{
    if (boxSignals.showing && boxSignals.quitSignalled) _exit(128 + SIGTERM);
}

void takeQuitSignals()
{
    if (!boxSignals.forkWatched) boxSignals.forkWatched = pthread_atfork(nullptr, nullptr, endBoxBeforeItShows) == 0;
    boxSignals.program = getpid();
    std::snprintf(boxSignals.childrenPath, sizeof boxSignals.childrenPath, "/proc/self/task/%ld/children",
                  static_cast<long>(syscall(SYS_gettid)));
    boxSignals.childrenBeforeCount =
        readChildren(boxSignals.childrenPath, boxSignals.childrenBefore, maxChildrenBefore);
    struct sigaction action = {};
    action.sa_handler = endBox;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(quitSignals[i], &action, &boxSignals.previous[i]);
    boxSignals.showing = 1;
}

void giveBackQuitSignals()
{
    boxSignals.showing = 0;
    for (int i = 0; i < 2; ++i)
        sigaction(quitSignals[i], &boxSignals.previous[i], nullptr);
}

}  // namespace

void showMessageBox(const char* caption, const char* text, MessageIcon icon)
{
    if (const auto& recorder = seam::state().messageBoxRecorder) {
        recorder(caption, text, icon);
        return;
    }
    const Uint32 flags = icon == MessageIcon::Warning       ? SDL_MESSAGEBOX_WARNING
                         : icon == MessageIcon::Information ? SDL_MESSAGEBOX_INFORMATION
                                                            : 0;
    bool shown = false;
    if (!boxSignals.quitSignalled) {
        takeQuitSignals();
        // One button that Enter and Escape both press, as a system's message box has.
        const SDL_MessageBoxButtonData ok{
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
        const SDL_MessageBoxData box{flags, nullptr, caption, text, 1, &ok, nullptr};
        int pressed = 0;
        shown = SDL_ShowMessageBox(&box, &pressed) == 0;
        giveBackQuitSignals();
        if (boxSignals.quitSignalled) postQuitMessage(0);
    }
    if (!shown) std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace demosystem::platform

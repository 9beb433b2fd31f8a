/* Preloaded into the demo by the sound-fault test: writes the caption and text of every message
   box to the file named by BOX_LOG, one "caption<TAB>text" line each, then shows the real box.
   The box's text is drawn, not readable from outside, so this is how the test learns what it says. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int ShowSimpleMessageBox(unsigned flags, const char* title, const char* message, void* window);

int SDL_ShowSimpleMessageBox(unsigned flags, const char* title, const char* message, void* window)
{
    const char* path = getenv("BOX_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (log) {
        fprintf(log, "%s\t%s\n", title, message);
        fclose(log);
    }
    ShowSimpleMessageBox* real = (ShowSimpleMessageBox*)dlsym(RTLD_NEXT, "SDL_ShowSimpleMessageBox");
    return real ? real(flags, title, message, window) : -1;
}

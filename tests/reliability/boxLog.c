/* Preloaded into the demo by the sound-fault test: writes the caption and text of every message
   box to the file named by BOX_LOG, one "caption<TAB>text" line each, then shows the real box.
   The box's text is drawn, not readable from outside, so this is how the test learns what it says. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <SDL.h>

typedef int ShowMessageBox(const SDL_MessageBoxData* box, int* pressed);

int SDL_ShowMessageBox(const SDL_MessageBoxData* box, int* pressed)
{
    const char* path = getenv("BOX_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (log) {
        fprintf(log, "%s\t%s\n", box->title, box->message);
        fclose(log);
    }
    ShowMessageBox* real = (ShowMessageBox*)dlsym(RTLD_NEXT, "SDL_ShowMessageBox");
    return real ? real(box, pressed) : -1;
}

/* Sends a window what a window manager or a keyboard would, without touching the X server's own
   keyboard or focus:
     xsend close WINDOW-ID          WM_DELETE_WINDOW, as a window manager's close box does (the
                                    test X server has no window manager)
     xsend key WINDOW-ID KEYSYM...  each key pressed and, 50 ms later, released
   The keys go to the window alone, so none can stay held on the server when the window goes
   between a press and its release, as a key pressed on the server's keyboard would when the
   program ends on the press. A window that goes during the keys took them (the program ended on
   one); only a window gone before the first press is a failure. */

#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void sendClose(Display* display, Window window)
{
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

/* Xlib would end the program on an error; a window that is gone is noted instead. */
static int badRequest;
static int noteError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    badRequest = 1;
    return 0;
}

/* Sends one key's press and release; says whether the window was still there for the press. */
static int sendKey(Display* display, Window window, KeyCode code)
{
    XEvent event = {0};
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = code;
    event.xkey.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    XSync(display, False);
    if (badRequest) return 0;
    usleep(50 * 1000);  // a press and its release in one frame's events would go unseen
    event.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XSync(display, False);
    return 1;
}

int main(int argc, char** argv)
{
    const int close = argc == 3 && strcmp(argv[1], "close") == 0;
    const int key = argc >= 4 && strcmp(argv[1], "key") == 0;
    if (!close && !key) {
        fprintf(stderr, "usage: xsend close WINDOW-ID | xsend key WINDOW-ID KEYSYM...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xsend: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    const Window window = (Window)strtoul(argv[2], NULL, 0);
    KeyCode codes[argc];
    for (int i = 3; i < argc; ++i) {
        const KeySym symbol = XStringToKeysym(argv[i]);
        codes[i] = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (!codes[i]) {
            fprintf(stderr, "xsend: no key named %s\n", argv[i]);
            return 2;
        }
    }
    if (close) {
        sendClose(display, window);
        XSync(display, False);
    }
    const int reached = close ? !badRequest : sendKey(display, window, codes[3]);
    for (int i = 4; reached && i < argc && !badRequest; ++i) sendKey(display, window, codes[i]);
    XCloseDisplay(display);
    if (!reached) fprintf(stderr, "xsend: there is no window %s\n", argv[2]);
    return reached ? 0 : 1;
}

#pragma once
// What the SDL part of the platform asks of the system beneath it: neutral questions that SDL
// cannot answer alike everywhere, each system answering them in its own folder (linux/: the X
// server and the Wayland compositor; windows/: Windows, which manages every window itself).

struct SDL_Window;

namespace demosystem::platform::desktop {

// Before SDL's video starts: steers SDL away from a display it cannot use (a compositor that
// offers no input, where SDL would crash). False, with a console line saying why, when no usable
// display is left.
bool chooseVideoDriver();

// Whether the environment names a display at all. Without one, a window kept hidden is drawn by
// SDL's off-screen driver.
bool displayNamed();

// How many times to try to open the display: a busy display server now and then refuses a
// connection.
int displayOpenTries();

// Whether something grants a fullscreen request (a window manager, a compositor). Without one, a
// fullscreen window is a borderless one of the desktop's size.
bool windowManagerRuns();

// The size the screen shows `window` at now, 0 × 0 while it is not viewable (unmapped,
// minimised); false when the system has nothing to add to what SDL says.
bool shownSize(SDL_Window* window, int& width, int& height);

// Takes the window's picture off the screen now, ahead of the teardown behind it, so that the
// viewer sees the end at once however long the system then takes to destroy the window; the
// window itself is destroyed later. Where destroying a window is quick this does nothing.
void leaveScreenAtOnce(SDL_Window* window);

// Around a message box titled `caption` that SDL shows and waits for, on a system whose boxes
// are SDL's: where nothing would hand the new box the keyboard (an X server without a window
// manager, as at a party's compo machine, where the keys stay with the demo's window and a box
// may come under it), the box is raised above every window and given the keys as soon as it is
// mapped, and afterwards `window` (when shown) has them back.
void beginBoxOnTop(const char* caption);
void endBoxOnTop(SDL_Window* window);

// Around a message box that SDL shows and waits for, on a system whose boxes are SDL's: a quit
// signal from the terminal or the session while the box is up ends the box. `endModalBox` says
// whether one did; `quitEndedABox` stays true from then on, and later boxes are not shown.
void beginModalBox();
bool endModalBox();
bool quitEndedABox();

}  // namespace demosystem::platform::desktop

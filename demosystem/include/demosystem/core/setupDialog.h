#pragma once
// The setup dialog (template 101) that `run` shows before the window opens when
// `showSetupDialog` is on: the viewer picks the resolution, colour and depth bits, fullscreen
// and sound, or aborts, in which case the program ends without opening a window.

#include "demosystem/core/production.h"
#include "demosystem/core/setupDialogIds.h"
#include "demosystem/platform/dialog.h"

namespace demosystem {

constexpr int setupDialogTemplate = SETUP_DIALOG;

// The identifiers of the dialog's controls (setupDialogIds.h).
namespace setupControl {
constexpr int startButton = SETUP_START;
constexpr int abortButton = SETUP_ABORT;
constexpr int fullscreenBox = SETUP_FULLSCREEN;
constexpr int soundBox = SETUP_SOUND;
constexpr int aboutButton = SETUP_ABOUT;
constexpr int res640x480 = SETUP_640X480;
constexpr int zbuffer32Box = SETUP_ZBUFFER32;
constexpr int res800x600 = SETUP_800X600;
constexpr int res1024x768 = SETUP_1024X768;
constexpr int res1280x1024 = SETUP_1280X1024;
constexpr int mode32Box = SETUP_MODE32;
}  // namespace setupControl

// The demo system's own About text: its name, its version, a year and the credit of its logo
// picture, which the dialog shows.
extern const char demoSystemAboutText[];

// The dialog from now on is the production's: its About text is the production's `aboutText`, or
// one made of its name, version and description, and its picture the production's
// `setupPicture`, or the demo system's.
void setupDialogFor(const Production& production);

// Shows the setup dialog, with the production's picture when it can be read (else a console line
// says why and the demo system's is shown), and runs it until one of its endings.
void runSetupDialog();

// Presets the checks from `displaySettings` at init; start writes the choices back, abort and
// the close box clear `keepRunning`. Each ending posts a quit request with code 0.
long setupDialogProc(platform::Dialog* dialog, platform::DialogMessage message, int controlId);

}  // namespace demosystem

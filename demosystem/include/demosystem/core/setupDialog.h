#pragma once
// The setup dialog (template 101) that `run` shows before the window opens when
// `showSetupDialog` is on: the viewer picks the resolution, colour and depth bits, fullscreen
// and sound, or aborts, in which case the program ends without opening a window.

#include "demosystem/core/production.h"
#include "demosystem/platform/dialog.h"

namespace demosystem {

constexpr int setupDialogTemplate = 101;

// The identifiers of the dialog's controls.
namespace setupControl {
constexpr int startButton = 1000;
constexpr int abortButton = 1001;
constexpr int fullscreenBox = 1002;
constexpr int soundBox = 1003;
constexpr int aboutButton = 1004;
constexpr int res640x480 = 1005;
constexpr int zbuffer32Box = 1006;
constexpr int res800x600 = 1008;
constexpr int res1024x768 = 1009;
constexpr int res1280x1024 = 1010;
constexpr int mode32Box = 1011;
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

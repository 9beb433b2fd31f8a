#pragma once
// The setup dialog (template 101) that `run` shows before the window opens when
// `showSetupDialog` is on: the viewer picks the resolution, colour and depth bits, fullscreen
// and sound, or aborts, in which case the program ends without opening a window.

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

// The text of the dialog's About box.
extern const char aboutText[];

// Presets the checks from `displaySettings` at init; start writes the choices back, abort and
// the close box clear `keepRunning`. Each ending posts a quit request with code 0.
long setupDialogProc(platform::Dialog* dialog, platform::DialogMessage message, int controlId);

}  // namespace demosystem

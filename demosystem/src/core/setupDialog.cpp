// The setup dialog's procedure: the initial checks, and what start, abort, about and the close
// box do. It answers 0 to every message.

#include "demosystem/core/setupDialog.h"

#include <cstdint>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/displaySettings.h"
#include "demosystem/core/version.h"
#include "demosystem/platform/events.h"

namespace demosystem {

const char aboutText[] =
    "Brisane demosystem\n"
    "\n"
    DEMOSYSTEM_VERSION "\n"
    "\n"
    "(c) 2026\n"
    "\n"
    "logo picture by the Brisane demo crew";

namespace {

struct Resolution {
    int control;
    std::uint32_t width;
    std::uint32_t height;
};

// In the order the start button reads them.
constexpr Resolution resolutions[] = {
    {setupControl::res640x480, 640, 480},
    {setupControl::res800x600, 800, 600},
    {setupControl::res1024x768, 1024, 768},
    {setupControl::res1280x1024, 1280, 1024},
};

void setInitialChecks(platform::Dialog* dialog)
{
    platform::setDialogCheck(dialog, setupControl::res640x480, true);
    platform::setDialogCheck(dialog, setupControl::soundBox, true);
    if (displaySettings.fullscreen) platform::setDialogCheck(dialog, setupControl::fullscreenBox, true);
    if (displaySettings.colourBits == 32) platform::setDialogCheck(dialog, setupControl::mode32Box, true);
    if (displaySettings.depthBits == 32) platform::setDialogCheck(dialog, setupControl::zbuffer32Box, true);
}

void startWithChoices(platform::Dialog* dialog)
{
    auto checked = [dialog](int control) { return platform::isDialogChecked(dialog, control); };
    displaySettings.fullscreen = checked(setupControl::fullscreenBox) ? 1 : 0;
    displaySettings.sound = checked(setupControl::soundBox) ? 1 : 0;
    displaySettings.colourBits = checked(setupControl::mode32Box) ? 32 : 16;
    displaySettings.depthBits = checked(setupControl::zbuffer32Box) ? 32 : 16;
    // With none checked the resolution stays as it was.
    for (const Resolution& resolution : resolutions) {
        if (!checked(resolution.control)) continue;
        displaySettings.width = resolution.width;
        displaySettings.height = resolution.height;
    }
    platform::postQuitMessage(0);
}

void abortSetup()
{
    keepRunning = 0;
    platform::postQuitMessage(0);
}

}  // namespace

long setupDialogProc(platform::Dialog* dialog, platform::DialogMessage message, int controlId)
{
    switch (message) {
    case platform::DialogMessage::Init: setInitialChecks(dialog); break;
    case platform::DialogMessage::Command:
        if (controlId == setupControl::startButton)
            startWithChoices(dialog);
        else if (controlId == setupControl::abortButton)
            abortSetup();
        else if (controlId == setupControl::aboutButton)
            platform::showDialogMessageBox(dialog, "About", aboutText, platform::MessageIcon::Information);
        break;
    case platform::DialogMessage::Close: abortSetup(); break;
    }
    return 0;
}

}  // namespace demosystem

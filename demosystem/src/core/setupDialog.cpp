// The setup dialog's procedure: the initial checks, and what start, abort, about and the close
// box do. It answers 0 to every message.

#include "demosystem/core/setupDialog.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demosystem/core/demoSystem.h"
#include "demosystem/core/displaySettings.h"
#include "demosystem/core/version.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"

namespace demosystem {

// Runs the modal setup dialog and turns its boxes into `displaySettings`. `setupDialogFor` only
// stores a production's about text and picture path, so it has to come before `runSetupDialog`,
// which reads the picture and shows the dialog with `setupDialogProc` as its procedure. Start
// writes the choices and posts the quit message; abort and the close box post it too, but clear
// `keepRunning` first, which is what tells the two endings apart.
const char demoSystemAboutText[] =
    "Brisane demosystem\n"
    "\n"
    DEMOSYSTEM_VERSION "\n"
    "\n"
    "(c) 2026\n"
    "\n"
    "logo picture by the Brisane demo crew";

namespace {

std::string aboutText = demoSystemAboutText;
std::string picturePath;  // empty: the demo system's picture
std::vector<unsigned char> picture;

// A picture far larger than the dialog's frame is no setup picture.
constexpr std::streamoff maxPictureBytes = 16 << 20;

bool readPicture(const std::string& path, std::vector<unsigned char>& bytes)
{
    // Opened at its end, so that `tellg` gives the size before anything is read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    // A failed `tellg` gives -1 and is refused here with the empty file; a file of exactly
    // 16777216 bytes still passes.
    if (size <= 0 || size > maxPictureBytes) return false;
    bytes.resize(std::size_t(size));
    file.seekg(0);
    return bool(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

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
    // 640x480 and sound start checked whatever the settings hold; the other boxes follow
    // `displaySettings`.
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
    // An unchecked box means 16, so a setting that was neither 16 nor 32 does not survive the
    // start button: 24 leaves the box clear at first and becomes 16 here.
    displaySettings.colourBits = checked(setupControl::mode32Box) ? 32 : 16;
    displaySettings.depthBits = checked(setupControl::zbuffer32Box) ? 32 : 16;
    // With none checked the resolution stays as it was.
    for (const Resolution& resolution : resolutions) {
        if (!checked(resolution.control)) continue;
        // The loop goes on after a match, so with several checked the last in the table wins.
        displaySettings.width = resolution.width;
        displaySettings.height = resolution.height;
    }
    platform::postQuitMessage(0);
}

void abortSetup()
{
    // Cleared before the quit request; the start button leaves this flag alone.
    keepRunning = 0;
    platform::postQuitMessage(0);
}

}  // namespace

void setupDialogFor(const Production& production)
{
    picturePath = production.setupPicture ? production.setupPicture : "";
    if (production.aboutText) {
        aboutText = production.aboutText;
        return;
    }
    aboutText.clear();
    // Null and empty parts leave no gap: a name "A" and a description "B" without a version give
    // "A", a blank line, "B", a blank line, then the closing line.
    for (const char* part : {production.name, production.version, production.description})
        if (part && part[0]) aboutText += std::string(part) + "\n\n";
    aboutText += "made with the Brisane demosystem " DEMOSYSTEM_VERSION;
}

void runSetupDialog()
{
    picture.clear();
    if (!picturePath.empty() && !readPicture(picturePath, picture)) {
        logLine("dialog", "cannot read %s: the setup dialog shows the demo system's picture", picturePath.c_str());
        // A read that fails midway leaves the vector at its full size, so it is emptied to make
        // the null picture below the one that is set.
        picture.clear();
    }
    platform::setDialogPicture(picture.empty() ? nullptr : picture.data(), picture.size());
    platform::showModalDialog(setupDialogTemplate, setupDialogProc);
}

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
            platform::showDialogMessageBox(dialog, "About", aboutText.c_str(), platform::MessageIcon::Information);
        break;
    case platform::DialogMessage::Close: abortSetup(); break;
    }
    return 0;
}

}  // namespace demosystem

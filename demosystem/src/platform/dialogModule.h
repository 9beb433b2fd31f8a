#pragma once
// The one interface between the program and its dialog module: a shared object that the program
// opens only when it shows a dialog, so that its start stays free of the dialog's toolkit. Each
// side hands the other a table of plain functions; neither looks up the other's symbols.
//
// The program gives the module what it owns (the quit request that ends a modal loop, and the log
// the module's console lines go through, as it links none of the framework); the module gives
// back the calls of dialog.h and the test hooks of dialogSeam.h. Both are built from this header
// together; the version keeps a stale module from being called with a different table.

#include <cstddef>
#include <string>
#include <string_view>

#include "demosystem/log/log.h"
#include "demosystem/platform/dialog.h"

namespace demosystem::platform {

constexpr int dialogModuleVersion = 3;

// What the module asks of the program.
struct DialogHost {
    // Whether a quit request is pending: a dialog's modal loop runs until one is.
    bool (*quitRequestPending)();
    // Hands one finished line to the program's log (writeLogLine).
    void (*writeLogLine)(LogStream stream, std::string_view tag, std::string_view text);
    // The picture the dialogs show in place of their templates' (setDialogPicture), as BMP bytes
    // of `pictureSize`; null: the templates' own.
    const unsigned char* picture;
    std::size_t pictureSize;
};

// Called once inside the modal loop, as soon as the dialog is up (a test's script).
using DialogShownHook = void (*)(Dialog* dialog, void* context);

// What the program asks of the module.
struct DialogModule {
    int version;  // dialogModuleVersion
    // Shows and runs the dialog as `showModalDialog` does; `shown` may be null. False, with the
    // reason in `why`, when the dialog cannot be shown.
    bool (*showModalDialog)(int templateId, DialogProc proc, DialogShownHook shown, void* shownContext, char* why,
                            std::size_t whySize);
    void (*setDialogCheck)(Dialog* dialog, int controlId, bool checked);
    bool (*isDialogChecked)(Dialog* dialog, int controlId);
    void (*showDialogMessageBox)(Dialog* owner, const char* caption, const char* text, MessageIcon icon);
    void (*clickDialogControl)(Dialog* dialog, int controlId);
    void (*closeDialogWindow)(Dialog* dialog);
};

// The module's one exported function, `extern "C"` under the name below: it keeps `host` for as
// long as the process lives and returns the module's table.
using OpenDialogModule = const DialogModule* (*)(const DialogHost* host);
constexpr char dialogModuleEntry[] = "openDialogModule";

// The program's side, one per system: the module `file` names (empty: the program's own), opened
// and handed `host`; null, with the reason in `why`, when it cannot be.
const DialogModule* loadDialogModule(const std::string& file, const DialogHost* host, std::string& why);

}  // namespace demosystem::platform

// The dialog module: GTK comes into the process only when a dialog is shown, a module that cannot
// be opened is reported as a dialog that cannot be shown, with nothing else changed, and the
// module's console lines reach the program's log.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "demosystem/core/setupDialogIds.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/dialog.h"
#include "demosystem/platform/events.h"
#include "platform/dialogSeam.h"

using namespace demosystem;

namespace {

bool gtkLoaded()
{
    std::ifstream maps("/proc/self/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return mapped.find("libgtk-3") != std::string::npos;
}

long noDialogExpected(platform::Dialog*, platform::DialogMessage, int)
{
    ADD_FAILURE() << "a dialog was shown";
    return 0;
}

TEST(DialogModule, GtkIsLoadedOnlyWhenADialogIsShown)
{
    EXPECT_FALSE(gtkLoaded()) << "GTK was loaded at start";
    {
        const LogRecorder quiet;
        EXPECT_FALSE(platform::showModalDialog(999, noDialogExpected));  // there is no template 999
    }
    EXPECT_TRUE(gtkLoaded());
}

TEST(DialogModule, AModuleThatCannotBeOpenedIsADialogThatCannotBeShown)
{
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"/nonexistent/demo-gtk-dialog.so", "cannot open shared object file"},
        {"libm.so.6", "libm.so.6 is not a dialog module of this program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform::seam::useDialogModule(c.file);
        const LogRecorder recorder;
        EXPECT_FALSE(platform::showModalDialog(101, noDialogExpected));
        const std::string errors = recorder.text(LogStream::Error);

        EXPECT_EQ(errors.rfind("(platform) cannot show dialog 101: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line: " << errors;
        platform::Message message;
        EXPECT_FALSE(platform::peekMessage(message)) << "a quit request was left";
    }
    platform::seam::useDialogModule(nullptr);
}

long noHandling(platform::Dialog*, platform::DialogMessage, int) { return 0; }

// The module links none of the framework, so its lines go through the table the program hands it:
// a picture of the program's that is no BMP is said once, on standard output, as it always was.
TEST(DialogModule, ItsLinesReachTheProgramsLog)
{
    const unsigned char notABmp[] = {'n', 'o', 't', ' ', 'a', ' ', 'B', 'M', 'P'};
    platform::setDialogPicture(notABmp, sizeof notABmp);
    platform::seam::scriptDialog([](platform::Dialog*) { platform::postQuitMessage(0); });
    std::string out, errors;
    {
        const LogRecorder recorder;
        EXPECT_TRUE(platform::showModalDialog(SETUP_DIALOG, noHandling));  // its template shows a bitmap
        out = recorder.text();
        errors = recorder.text(LogStream::Error);
    }
    platform::setDialogPicture(nullptr, 0);
    platform::Message message;
    EXPECT_TRUE(platform::peekMessage(message)) << "the script's quit request";

    EXPECT_EQ(out,
              "(dialog) the program's picture is not a BMP of 16, 24 or 32 bits per pixel: the template's is "
              "shown\n");
    EXPECT_EQ(errors, "");
}

}  // namespace

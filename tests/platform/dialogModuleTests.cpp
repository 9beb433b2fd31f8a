// The dialog module: GTK comes into the process only when a dialog is shown, and a module that
// cannot be opened is reported as a dialog that cannot be shown, with nothing else changed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::showModalDialog(999, noDialogExpected));  // there is no template 999
    testing::internal::GetCapturedStderr();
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
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::showModalDialog(101, noDialogExpected));
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ(errors.rfind("(platform) cannot show dialog 101: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line: " << errors;
        platform::Message message;
        EXPECT_FALSE(platform::peekMessage(message)) << "a quit request was left";
    }
    platform::seam::useDialogModule(nullptr);
}

}  // namespace

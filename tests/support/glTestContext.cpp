// A hidden window with a current context, torn down in the reverse order.

#include "tests/support/glTestContext.h"

#include "demosystem/platform/window.h"
#include "platform/seam.h"

using namespace demosystem;

namespace {
platform::Window* window = nullptr;
platform::DrawSurface* surface = nullptr;
platform::GLContext* context = nullptr;
}  // namespace

GLTestContext::GLTestContext(unsigned width, unsigned height)
{
    platform::seam::keepWindowHidden(true);
    if (!platform::registerWindowClass(nullptr)) return;
    window = platform::createWindow("test", width, height, false);
    surface = window ? platform::getDrawSurface(window) : nullptr;
    if (!surface) return;
    platform::setPixelFormat(surface, {32, 24, true});
    context = platform::createContext(surface);
    ready_ = context && platform::makeCurrent(surface, context);
}

GLTestContext::~GLTestContext()
{
    if (context) {
        platform::makeCurrent(surface, nullptr);
        platform::deleteContext(context);
    }
    if (window) platform::destroyWindow(window);
    platform::unregisterWindowClass();
    window = nullptr;
    surface = nullptr;
    context = nullptr;
    platform::seam::keepWindowHidden(false);
}

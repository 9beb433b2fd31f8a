// The demo system's set-up, main loop and shutdown, in the order the production relies on:
// the context is current and the projection set before the start-up callback, and every
// iteration of the main loop handles either one waiting message or one frame.

#include "demosystem/core/demoSystem.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

#include "demosystem/core/setupDialog.h"
#include "demosystem/platform/dialog.h"
#include "demosystem/platform/messageBox.h"
#include "platform/startUpSignals.h"

namespace demosystem {

DisplaySettings displaySettings;
std::int32_t keepRunning = 1;
char appTitle[appTitleSize];
char appParameters[appParametersSize];
platform::Window* mainWindow = nullptr;

DemoSystem* demoSystem = nullptr;
MeshObject* meshObject = nullptr;
ImageLoader* imageLoader = nullptr;

namespace {

// The options are listed for the viewer but parsed nowhere.
const char commandLineHelp[] =
    "Demo parameters (*NOT* IMPLEMENTED)\n"
    "\n"
    "[-windowed] run windowed                 \n"
    "[-fullscreen] run fullscreen             \n"
    "[-z16] 16bits zbuffer                    \n"
    "[-z32] 32bits zbuffer                    \n"
    "[-16] 16bits graphics mode               \n"
    "[-32] 32bits graphics mode               \n"
    "[-640x480] graphics mode 640x480         \n"
    "[-800x600] graphics mode 800x600         \n"
    "[-1024x768] graphics mode 1024x768       \n"
    "[-1280x1024] graphics mode 1280x1024     \n";
static_assert(sizeof(commandLineHelp) - 1 == 457, "every option line is padded to 41 characters");

int failWith(const char* text)
{
    platform::showMessageBox("ERROR!", text, platform::MessageIcon::Warning);
    return 1;
}

}  // namespace

DemoSystem::DemoSystem(std::int32_t width, std::int32_t height, std::int32_t colourBits, std::int32_t depthBits,
                       std::int32_t fullscreen, const char* name, const char* parameters)
{
    displaySettings.width = static_cast<std::uint32_t>(width);
    displaySettings.height = static_cast<std::uint32_t>(height);
    displaySettings.colourBits = static_cast<std::uint32_t>(colourBits);
    displaySettings.depthBits = static_cast<std::uint32_t>(depthBits);
    displaySettings.fullscreen = fullscreen;
    displaySettings.fieldOfView = 50.0f;
    displaySettings.nearPlane = 0.5f;
    displaySettings.farPlane = 1000.0f;
    messageBuffer = new char[messageBufferSize];
    showSetupDialog = 0;
    std::snprintf(appParameters, sizeof appParameters, "%s", parameters);
    std::snprintf(appTitle, sizeof appTitle, "%s", name);
}

int DemoSystem::showCommandLineHelp(const char* text)
{
    if (text[0] == '\0') return 0;
    std::snprintf(messageBuffer, messageBufferSize, "%s", commandLineHelp);
    platform::showMessageBox("commandline help", messageBuffer, platform::MessageIcon::Information);
    return 1;
}

bool DemoSystem::setupPixelFormat()
{
    return platform::setPixelFormat(deviceContext, {displaySettings.colourBits, displaySettings.depthBits, true});
}

// The monitor's mode is never changed: a fullscreen window covers the desktop in the desktop's own
// mode, which `platform::createWindow` decides. There is no mode to enter.
bool DemoSystem::enterFullscreenMode() { return true; }

void DemoSystem::setupProjection()
{
    // The frames may be drawn at a multiple of the size (platform::renderScale); the picture,
    // and so the aspect ratio, stays the same.
    const double scale = platform::renderScale();
    glViewport(0, 0, GLsizei(std::lround(displaySettings.width * scale)),
               GLsizei(std::lround(displaySettings.height * scale)));
    // A core profile has no matrix stack: its productions make their own projection.
    if (platform::coreContext()) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(displaySettings.fieldOfView, double(displaySettings.width) / double(displaySettings.height),
                   displaySettings.nearPlane, displaySettings.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DemoSystem::setupInitialState()
{
    setupProjection();
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (platform::coreContext()) return;  // nor shading models or hints
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

int DemoSystem::run()
{
    if (showCommandLineHelp(appParameters) == 1) return 1;
    if (showSetupDialog) {
        // Every ending of the dialog posts a quit request; take it here, or the main loop
        // would end on it at once.
        runSetupDialog();
        platform::peekMessage(lastMessage);
    }
    if (!keepRunning) return 1;

    std::snprintf(messageBuffer, messageBufferSize, "(%s) -- [%ux%u^%u^%u]", appTitle, displaySettings.width,
                  displaySettings.height, displaySettings.colourBits, displaySettings.depthBits);
    std::snprintf(appTitle, sizeof appTitle, "%s", messageBuffer);

    const bool fullscreen = displaySettings.fullscreen != 0;
    if (fullscreen) {
        platform::showCursor(false);
        enterFullscreenMode();
    }
    if (!platform::registerWindowClass(windowProc)) return failWith("Could not register class");
    mainWindow = platform::createWindow(appTitle, displaySettings.width, displaySettings.height, fullscreen);
    if (!mainWindow) return 1;
    deviceContext = platform::getDrawSurface(mainWindow);
    if (!deviceContext) return failWith("Could not get devicecontext");
    setupPixelFormat();
    renderingContext = platform::createContext(deviceContext);
    if (!renderingContext) return failWith("Creation of OpenGL context failed!");
    if (!platform::makeCurrent(deviceContext, renderingContext))
        return failWith("Could not make OpenGL context active!");
    platform::showWindow(mainWindow);

    setupInitialState();

    frameTimer.readFrequency();
    platform::endAtOnceOnQuitSignals(0);  // a start-up reads no quit message
    startUpCallback(appTitle);
    platform::quitSignalsToMessages();

    while (keepRunning) {
        if (platform::peekMessage(lastMessage)) {
            if (lastMessage.kind == platform::MessageKind::Quit) {
                keepRunning = 0;
                break;
            }
            if (takeMessage && takeMessage(lastMessage)) continue;
            platform::dispatchMessage(lastMessage);
            continue;
        }
        frameTimer.framesPerSecond = frameTimer.measureFrame();
        frameCallback(appTitle);
        if (!fullscreen) {
            std::snprintf(messageBuffer, messageBufferSize, "%s [fps: %5.2f]", appTitle, frameTimer.framesPerSecond);
            platform::setWindowTitle(mainWindow, messageBuffer);
        }
        platform::swapBuffers(deviceContext);
    }

    if (fullscreen) {
        platform::restoreDisplayMode();
        platform::showCursor(true);
    }
    platform::makeCurrent(deviceContext, nullptr);
    platform::deleteContext(renderingContext);
    platform::releaseDrawSurface(mainWindow, deviceContext);
    platform::destroyWindow(mainWindow);
    platform::unregisterWindowClass();
    return static_cast<int>(lastMessage.code);
}

long windowProc(platform::Window*, const platform::Message& message)
{
    switch (message.kind) {
    case platform::MessageKind::Close: platform::postQuitMessage(0); return 0;
    case platform::MessageKind::KeyDown:
    case platform::MessageKind::KeyUp:
        // Every key is swallowed; only Escape does something.
        if (message.key == platform::Key::Escape) platform::postQuitMessage(0);
        return 0;
    default: return 0;
    }
}

int runGuarded(DemoSystem& system)
{
    try {
        return system.run();
    } catch (const char* text) {
        return failWith(text);
    }
}

}  // namespace demosystem

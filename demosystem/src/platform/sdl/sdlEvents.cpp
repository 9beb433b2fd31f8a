// The message queue over SDL's event queue, and the keyboard state. A posted quit request
// (quitRequest.h) comes out of the queue before any of SDL's events.

#include <SDL.h>

#include "demosystem/platform/events.h"
#include "platform/quitRequest.h"
#include "platform/sdl/sdlWindow.h"
#include "platform/seamState.h"

namespace demosystem::platform {
namespace {

struct EventsBackend {
    bool pressedSinceQuery[keyCount] = {};  // a tap between two queries still counts as down once
};

EventsBackend& events()
{
    static EventsBackend backend;
    return backend;
}

struct KeyCodes {
    Key key;
    SDL_Keycode symbol;     // what the key types, in the keyboard's layout
    SDL_Scancode scancode;  // where it is, for the keyboard state
};
// clang-format off
constexpr KeyCodes keyTable[] = {
    {Key::Escape,       SDLK_ESCAPE,       SDL_SCANCODE_ESCAPE},
    {Key::Space,        SDLK_SPACE,        SDL_SCANCODE_SPACE},
    {Key::P,            SDLK_p,            SDL_SCANCODE_P},
    {Key::Period,       SDLK_PERIOD,       SDL_SCANCODE_PERIOD},
    {Key::Left,         SDLK_LEFT,         SDL_SCANCODE_LEFT},
    {Key::Right,        SDLK_RIGHT,        SDL_SCANCODE_RIGHT},
    {Key::Home,         SDLK_HOME,         SDL_SCANCODE_HOME},
    {Key::LeftBracket,  SDLK_LEFTBRACKET,  SDL_SCANCODE_LEFTBRACKET},
    {Key::RightBracket, SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
    {Key::Backslash,    SDLK_BACKSLASH,    SDL_SCANCODE_BACKSLASH},
};
// clang-format on

Key keyOf(SDL_Keycode symbol)
{
    for (const KeyCodes& codes : keyTable)
        if (codes.symbol == symbol) return codes.key;
    return Key::Other;
}

SDL_Scancode scancodeOf(Key key)
{
    for (const KeyCodes& codes : keyTable)
        if (codes.key == key) return codes.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

bool peekMessage(Message& message)
{
    message = Message{};
    message.window = mainWindowOrNull();
    if (int code = 0; takeQuitRequest(code)) {
        message.kind = MessageKind::Quit;
        message.code = code;
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;

    SDL_Event event;
    if (!SDL_PollEvent(&event)) return false;
    message.timeMs = event.common.timestamp;
    switch (event.type) {
    case SDL_QUIT:  // Ctrl+C or SIGTERM in the terminal
        message.kind = MessageKind::Quit;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) message.kind = MessageKind::Close;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        message.kind = event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
        message.key = keyOf(event.key.keysym.sym);
        message.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        if (message.kind == MessageKind::KeyDown) events().pressedSinceQuery[static_cast<unsigned>(message.key)] = true;
        break;
    default: break;
    }
    return true;
}

long dispatchMessage(const Message& message)
{
    const WindowProc proc = windowProcOrNull();
    return proc ? proc(message.window, message) : 0;
}

bool isKeyDown(Key key)
{
    const auto index = static_cast<unsigned>(key);
    const auto& seams = seam::state();
    if (seams.keyOverridden[index]) return seams.keyHeld[index];
    if (key == Key::Other) return false;

    const bool pressed = events().pressedSinceQuery[index];
    events().pressedSinceQuery[index] = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return pressed;
    return pressed || SDL_GetKeyboardState(nullptr)[scancodeOf(key)] != 0;
}

}  // namespace demosystem::platform

#pragma once
// The message queue and the keyboard: window messages reach a window procedure through
// peek and dispatch, and a posted quit request comes back as a quit message with its code.

#include <cstdint>

namespace demosystem::platform {

struct Window;

enum class MessageKind { Quit, Close, KeyDown, KeyUp, Other };
// Escape and Space are the demo's keys; the others are the developer mode's transport keys.
enum class Key { Other, Escape, Space, P, Period, Left, Right, Home, LeftBracket, RightBracket, Backslash };
// How many keys there are, for tables indexed by a key.
constexpr unsigned keyCount = static_cast<unsigned>(Key::Backslash) + 1;

struct Message {
    Window* window = nullptr;
    MessageKind kind = MessageKind::Other;
    Key key = Key::Other;
    bool shift = false;      // a Shift key was down with the key
    std::intptr_t code = 0;  // the quit code of a quit message
    std::uint32_t timeMs = 0;
};

using WindowProc = long (*)(Window* window, const Message& message);

// Takes the next waiting message, if any. A posted quit request comes first; Ctrl+C and
// SIGTERM in the terminal arrive as a quit message with code 0.
bool peekMessage(Message& message);
long dispatchMessage(const Message& message);
void postQuitMessage(int code);

// Whether the key is down now, or was pressed since the last time this key was asked about.
bool isKeyDown(Key key);

}  // namespace demosystem::platform

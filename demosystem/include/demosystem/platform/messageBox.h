#pragma once
// Modal message boxes. Without a display the caption and the text go to standard error and
// the call returns as if the box had been dismissed.

#include <functional>

namespace demosystem::platform {

enum class MessageIcon { None, Information, Warning };

void showMessageBox(const char* caption, const char* text, MessageIcon icon);

// A program that never waits for a viewer (demo-capture, a test) takes the boxes itself: from
// now on each box, a dialog's too, goes to `handler` instead of the screen, and the call returns
// at once. An empty handler shows them again.
using MessageBoxHandler = std::function<void(const char* caption, const char* text, MessageIcon icon)>;
void onMessageBox(MessageBoxHandler handler);

}  // namespace demosystem::platform

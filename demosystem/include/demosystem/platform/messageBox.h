#pragma once
// Modal message boxes. Without a display the caption and the text go to standard error and
// the call returns as if the box had been dismissed.

namespace demosystem::platform {

enum class MessageIcon { None, Information, Warning };

void showMessageBox(const char* caption, const char* text, MessageIcon icon);

}  // namespace demosystem::platform

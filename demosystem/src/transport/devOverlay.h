#pragma once
// The developer mode's overlay: a few lines of text in a small built-in pixel font, in the upper
// left corner of the window. Drawn into the window after the frame is presented, with every
// piece of OpenGL state it touches put back, so the production's next frame starts as it would.

namespace demosystem {

// Draws `lines` (upper case letters, digits, ". : - _ [ ] /" and spaces; anything else shows as
// a space) on a dark plate in a window of that size.
void drawOverlayText(const char* const* lines, int lineCount, int windowWidth, int windowHeight);

}  // namespace demosystem

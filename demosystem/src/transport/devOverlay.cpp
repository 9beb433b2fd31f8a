// The overlay's pixel font and its drawing; see devOverlay.h.

#include "transport/devOverlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace demosystem {

namespace {

constexpr int glyphColumns = 3;
constexpr int glyphRows = 5;
constexpr int pixelSize = 3;  // screen pixels per font pixel: legible on a large desktop
constexpr int advance = (glyphColumns + 1) * pixelSize;
constexpr int lineHeight = (glyphRows + 2) * pixelSize;
constexpr int margin = 8;  // between the window's corner, the plate and the text

struct Glyph {
    char character;
    const char* rows[glyphRows];  // top row first, '#' lit
};
// clang-format off
constexpr Glyph font[] = {
    {'0', {"###", "# #", "# #", "# #", "###"}}, {'1', {" # ", "## ", " # ", " # ", "###"}},
    {'2', {"###", "  #", "###", "#  ", "###"}}, {'3', {"###", "  #", "###", "  #", "###"}},
    {'4', {"# #", "# #", "###", "  #", "  #"}}, {'5', {"###", "#  ", "###", "  #", "###"}},
    {'6', {"###", "#  ", "###", "# #", "###"}}, {'7', {"###", "  #", " # ", " # ", " # "}},
    {'8', {"###", "# #", "###", "# #", "###"}}, {'9', {"###", "# #", "###", "  #", "###"}},
    {'.', {"   ", "   ", "   ", "   ", " # "}}, {'-', {"   ", "   ", "###", "   ", "   "}},
    {':', {"   ", " # ", "   ", " # ", "   "}}, {'/', {"  #", "  #", " # ", "#  ", "#  "}},
    {'[', {"## ", "#  ", "#  ", "#  ", "## "}}, {']', {" ##", "  #", "  #", "  #", " ##"}},
    {'A', {" # ", "# #", "###", "# #", "# #"}}, {'D', {"## ", "# #", "# #", "# #", "## "}},
    {'E', {"###", "#  ", "## ", "#  ", "###"}}, {'F', {"###", "#  ", "## ", "#  ", "#  "}},
    {'I', {"###", " # ", " # ", " # ", "###"}}, {'K', {"# #", "# #", "## ", "# #", "# #"}},
    {'L', {"#  ", "#  ", "#  ", "#  ", "###"}}, {'M', {"# #", "###", "###", "# #", "# #"}},
    {'N', {"## ", "# #", "# #", "# #", "# #"}}, {'O', {"###", "# #", "# #", "# #", "###"}},
    {'P', {"###", "# #", "###", "#  ", "#  "}}, {'S', {" ##", "#  ", " # ", "  #", "## "}},
    {'T', {"###", " # ", " # ", " # ", " # "}}, {'U', {"# #", "# #", "# #", "# #", "###"}},
    {'X', {"# #", "# #", " # ", "# #", "# #"}},
};
// clang-format on

const Glyph* glyphOf(char character)
{
    for (const Glyph& glyph : font)
        if (glyph.character == character) return &glyph;
    return nullptr;
}

// One quad per lit font pixel; the caller brackets them in one glBegin(GL_QUADS), since the
// software renderer pays dearly for every separate draw.
void drawText(const char* text, int left, int top)
{
    for (int column = 0; text[column]; ++column) {
        const Glyph* glyph = glyphOf(text[column]);
        if (!glyph) continue;
        for (int row = 0; row < glyphRows; ++row)
            for (int x = 0; x < glyphColumns; ++x)
                if (glyph->rows[row][x] == '#') {
                    const int pixelLeft = left + column * advance + x * pixelSize;
                    const int pixelTop = top + row * pixelSize;
                    glVertex2i(pixelLeft, pixelTop);
                    glVertex2i(pixelLeft + pixelSize, pixelTop);
                    glVertex2i(pixelLeft + pixelSize, pixelTop + pixelSize);
                    glVertex2i(pixelLeft, pixelTop + pixelSize);
                }
    }
}

}  // namespace

void drawOverlayText(const char* const* lines, int lineCount, int windowWidth, int windowHeight)
{
    std::size_t longest = 0;
    for (int i = 0; i < lineCount; ++i)
        longest = std::max(longest, std::strlen(lines[i]));

    // Only what is changed below: pushing every attribute costs the software renderer dearly.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, windowWidth, windowHeight, 0, -1, 1);  // window pixels, y down
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glColor4f(0, 0, 0, 0.65f);
    glRecti(margin, margin, margin * 3 + int(longest) * advance, margin * 3 + lineCount * lineHeight - 2 * pixelSize);
    glColor4f(1, 0.9f, 0.4f, 1);
    glBegin(GL_QUADS);
    for (int i = 0; i < lineCount; ++i)
        drawText(lines[i], margin * 2, margin * 2 + i * lineHeight);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace demosystem

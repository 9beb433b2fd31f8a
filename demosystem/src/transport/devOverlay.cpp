// The overlay's pixel font and its drawing; see devOverlay.h.

#include "transport/devOverlay.h"

#include "demosystem/platform/window.h"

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
    {'X', {"# #", "# #", " # ", "# #", "# #"}}, {'B', {"## ", "# #", "## ", "# #", "## "}},
    {'C', {"###", "#  ", "#  ", "#  ", "###"}}, {'G', {"###", "#  ", "# #", "# #", "###"}},
    {'H', {"# #", "# #", "###", "# #", "# #"}}, {'J', {"  #", "  #", "  #", "# #", "###"}},
    {'Q', {"###", "# #", "# #", "###", "  #"}}, {'R', {"## ", "# #", "## ", "# #", "# #"}},
    {'V', {"# #", "# #", "# #", "# #", " # "}}, {'W', {"# #", "# #", "###", "###", "# #"}},
    {'Y', {"# #", "# #", " # ", " # ", " # "}}, {'Z', {"###", "  #", " # ", "#  ", "###"}},
    {'_', {"   ", "   ", "   ", "   ", "###"}},
};
// clang-format on

const Glyph* glyphOf(char character)
{
    for (const Glyph& glyph : font)
        if (glyph.character == character) return &glyph;
    return nullptr;
}

// Hands each lit font pixel of `text` to `lit` as its left and top window pixel.
template <typename Lit>
void forEachLitPixel(const char* text, int left, int top, Lit lit)
{
    for (int column = 0; text[column]; ++column) {
        const Glyph* glyph = glyphOf(text[column]);
        if (!glyph) continue;
        for (int row = 0; row < glyphRows; ++row)
            for (int x = 0; x < glyphColumns; ++x)
                if (glyph->rows[row][x] == '#') lit(left + column * advance + x * pixelSize, top + row * pixelSize);
    }
}

// One quad per lit font pixel; the caller brackets them in one glBegin(GL_QUADS), since the
// software renderer pays dearly for every separate draw.
void drawText(const char* text, int left, int top)
{
    forEachLitPixel(text, left, top, [](int pixelLeft, int pixelTop) {
        glVertex2i(pixelLeft, pixelTop);
        glVertex2i(pixelLeft + pixelSize, pixelTop);
        glVertex2i(pixelLeft + pixelSize, pixelTop + pixelSize);
        glVertex2i(pixelLeft, pixelTop + pixelSize);
    });
}

// A core profile has no fixed-function drawing: there the plate (opaque) and each lit font pixel
// are scissored clears, which every profile has.
void drawWithClears(const char* const* lines, int lineCount, int plateRight, int plateBottom, int windowHeight)
{
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4];
    GLfloat clearColour[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glEnable(GL_SCISSOR_TEST);
    const auto fill = [windowHeight](int left, int top, int right, int bottom) {
        glScissor(left, windowHeight - bottom, right - left, bottom - top);  // y up
        glClear(GL_COLOR_BUFFER_BIT);
    };
    glClearColor(0, 0, 0, 1);
    fill(margin, margin, plateRight, plateBottom);
    glClearColor(1, 0.9f, 0.4f, 1);
    for (int i = 0; i < lineCount; ++i)
        forEachLitPixel(lines[i], margin * 2, margin * 2 + i * lineHeight,
                        [&](int left, int top) { fill(left, top, left + pixelSize, top + pixelSize); });
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void drawOverlayText(const char* const* lines, int lineCount, int windowWidth, int windowHeight)
{
    std::size_t longest = 0;
    for (int i = 0; i < lineCount; ++i)
        longest = std::max(longest, std::strlen(lines[i]));

    const int plateRight = margin * 3 + int(longest) * advance;
    const int plateBottom = margin * 3 + lineCount * lineHeight - 2 * pixelSize;
    if (platform::coreContext()) return drawWithClears(lines, lineCount, plateRight, plateBottom, windowHeight);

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
    glRecti(margin, margin, plateRight, plateBottom);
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

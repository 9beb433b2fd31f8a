// Render targets and fullscreen passes; see demosystem/gl/renderTarget.h.

#include "demosystem/gl/renderTarget.h"

#include <algorithm>
#include <cmath>

#include "demosystem/log/log.h"

namespace demosystem::gl {
namespace {

// A core profile draws nothing without a vertex array bound, even one with no buffers, as the
// fullscreen triangle has. Made again when the context is a new one, which does not know it.
GLuint emptyVertexArray()
{
    static GLuint vertexArray = 0;
    // A generated name counts as a vertex array only once it has been bound, which `drawPass` does
    // right after this call, so later calls find it and keep it.
    if (!vertexArray || !glIsVertexArray(vertexArray)) glGenVertexArrays(1, &vertexArray);
    return vertexArray;
}

}  // namespace

RenderTarget::~RenderTarget()
{
    // The context may be gone by now: its end deletes the objects with it.
}

// Can be called again at no cost, since the names are zeroed; a zero `frameBuffer` is also how
// `bind` knows that there is nothing to draw into.
void RenderTarget::free()
{
    if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
    if (colour) glDeleteTextures(1, &colour);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    frameBuffer = colour = depthBuffer = 0;
    made = {};
}

bool RenderTarget::make(Size size)
{
    free();
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    const GLint filter = format.linearFilter ? GL_LINEAR : GL_NEAREST;
    // The default minifying filter reads mipmaps, and with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Keeps a filter that samples past the border from picking up the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format.floatColour)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, GLsizei(size.width), GLsizei(size.height), 0, GL_RGBA, GL_HALF_FLOAT,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(size.width), GLsizei(size.height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (format.depth) {
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GLsizei(size.width), GLsizei(size.height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logLine("gl", "the driver cannot draw into a %ux%u render target of %s colour%s", size.width, size.height,
                format.floatColour ? "half-float" : "8-bit", format.depth ? " with depth" : "");
        // Leaves no half-made target behind; the frame is then bound again, since this function
        // had bound its own framebuffer.
        free();
        bindFrame();
        return false;
    }
    made = size;
    return true;
}

// Makes the target on first use and again whenever the frame's size changes, a target of fixed
// size included, so earlier contents do not outlive a resize. False means that nothing was bound
// and the caller must choose where to draw.
bool RenderTarget::bind()
{
    const Size frame = frameSize();
    const bool sameFrame = frame.width == madeForFrame.width && frame.height == madeForFrame.height;
    if (!frameBuffer && sameFrame && triedForFrame) return false;  // said once; tried again at another size
    if (!frameBuffer || !sameFrame) {
        // Noted before the attempt, so that a failure is remembered for this frame size and not
        // repeated and logged on every pass.
        madeForFrame = frame;
        triedForFrame = true;
        // A fixed size wins over the fraction. At a fraction of 0.5 a frame of 1281x721 gives
        // 641x361, as `lround` takes halves away from zero; the lower bound of 1 keeps a tiny
        // frame from giving a side of 0.
        const Size size = format.width ? Size{format.width, format.height}
                                       : Size{std::max(1u, unsigned(std::lround(frame.width * format.frameFraction))),
                                              std::max(1u, unsigned(std::lround(frame.height * format.frameFraction)))};
        if (!make(size)) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, GLsizei(made.width), GLsizei(made.height));
    return true;
}

void drawPass(const Pass& pass, float seconds)
{
    // A pass whose target cannot be made is drawn into the frame instead.
    if (!pass.target || !pass.target->bind()) bindFrame();
    const GLboolean blend = glIsEnabled(GL_BLEND), depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Has to follow the binding above: `Program::use` takes the `resolution` uniform from the
    // viewport set there. It also makes the program current for the sampler uniforms below.
    pass.program->use(seconds);
    GLint unit = 0;
    for (const PassInput& input : pass.inputs) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, input.textureNow());
        // A sampler the linked program does not use has location -1, which `glUniform1i` ignores.
        glUniform1i(pass.program->uniform(input.sampler), unit);
        ++unit;
    }
    glBindVertexArray(emptyVertexArray());
    // With the built-in vertex shader, vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), a
    // triangle that covers the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Counts back down, so two inputs clear unit 1 and then unit 0, which stays the active one. A
    // texture read here is then no longer bound when a later pass draws into it.
    while (unit-- > 0) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (blend) glEnable(GL_BLEND);
    if (depthTest) glEnable(GL_DEPTH_TEST);
}

// Runs in list order, so a pass that reads another's target must come after it to see this frame's
// picture.
void drawChain(std::initializer_list<Pass> passes, float seconds)
{
    for (const Pass& pass : passes)
        drawPass(pass, seconds);
}

}  // namespace demosystem::gl

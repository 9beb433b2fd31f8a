// The off-screen frame buffer; see offscreenFrame.h. Its render buffers have the requested colour
// bits (32: 8 bits per channel; 16: 5-6-5) and the most depth bits up to the requested ones that
// the driver renders into.

#include "platform/sdl/offscreenFrame.h"

#include <SDL.h>

#include "demosystem/log/log.h"

namespace demosystem::platform {
namespace {

// Builds the render buffers and the frame buffer that frames are drawn into, and binds them again
// on request. Creation first loads the driver's entry points into one shared table, which the
// later binds call through, so it has to run with the context current and before them. Any colour
// depth other than 16 gets 8 bits per channel. A failure gives an empty frame, which the bind
// ignores.
GLenum colourStorage(unsigned colourBits) { return colourBits == 16 ? GL_RGB565 : GL_RGBA8; }

// Rounds down to a format: 24 to 31 bits give 24, and anything below 24, even 0, gives 16.
GLenum depthStorage(unsigned depthBits)
{
    return depthBits >= 32 ? GL_DEPTH_COMPONENT32 : depthBits >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}

}  // namespace

bool FrameBufferCalls::load()
{
    auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
    deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
    bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
    genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
    deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
    bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
    renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
    framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
    checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
    blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(get("glBlitFramebuffer"));
    clearBufferfv = reinterpret_cast<PFNGLCLEARBUFFERFVPROC>(get("glClearBufferfv"));
    // One missing entry point fails the whole load, so callers need not test single pointers.
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
           bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
           blitFramebuffer && clearBufferfv;
}

FrameBufferCalls& frameBufferCalls()
{
    // Its pointers stay null until `createOffscreenFrame` has loaded them.
    static FrameBufferCalls calls;
    return calls;
}

OffscreenFrame createOffscreenFrame(unsigned width, unsigned height, const PixelFormat& format)
{
    auto& gl = frameBufferCalls();
    OffscreenFrame frame;
    // Looked up anew for each frame, as entry points can differ between contexts.
    if (!gl.load()) return frame;
    gl.genRenderbuffers(1, &frame.colourBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, frame.colourBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, colourStorage(format.colourBits), width, height);
    gl.genRenderbuffers(1, &frame.depthBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, frame.depthBuffer);
    gl.genFramebuffers(1, &frame.frameBuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, frame.frameBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frame.colourBuffer);
    // Not every driver renders into a 32-bit depth buffer: step down until one is complete.
    for (unsigned depthBits = format.depthBits;; depthBits -= 8) {
        gl.bindRenderbuffer(GL_RENDERBUFFER, frame.depthBuffer);
        gl.renderbufferStorage(GL_RENDERBUFFER, depthStorage(depthBits), width, height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame.depthBuffer);
        // The colour buffer is already attached, so this judges the pair. A request for 32 tries
        // 32, 24, then 16; one for 24 tries 24, then 16.
        if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        // Ends the loop at the smallest format, before the unsigned count could wrap below zero.
        if (depthBits <= 16) {
            logError("platform", "no off-screen frame buffer, drawing into the window");
            // Frame buffer 0 is the window's own, where drawing now goes.
            gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.deleteFramebuffers(1, &frame.frameBuffer);
            gl.deleteRenderbuffers(1, &frame.colourBuffer);
            gl.deleteRenderbuffers(1, &frame.depthBuffer);
            return OffscreenFrame{};
        }
    }
    // Only the render buffer is unbound; the new frame buffer stays bound for the caller.
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    return frame;
}

void bindOffscreenFrame(const OffscreenFrame& frame)
{
    // The test also keeps an empty frame from calling through a pointer that was never loaded.
    if (frame) frameBufferCalls().bindFramebuffer(GL_FRAMEBUFFER, frame.frameBuffer);
}

}  // namespace demosystem::platform

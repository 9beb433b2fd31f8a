#pragma once
// The off-screen frame buffer that a context's frames are drawn into: what the code that draws
// takes for the back buffer. Made with the context and gone with it.

#include <GL/gl.h>
#include <GL/glext.h>

#include "demosystem/platform/window.h"

namespace demosystem::platform {

struct OffscreenFrame {
    GLuint frameBuffer = 0;  // 0: there is none, and frames go straight into the window
    GLuint colourBuffer = 0;
    GLuint depthBuffer = 0;

    explicit operator bool() const { return frameBuffer != 0; }
};

// The frame buffer calls beyond OpenGL 1.1, looked up once a context is current.
struct FrameBufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    PFNGLCLEARBUFFERFVPROC clearBufferfv = nullptr;

    bool load();  // false when the driver lacks one of them
};

FrameBufferCalls& frameBufferCalls();

// Builds a frame buffer of width × height in the format for the current context, bound for
// drawing and reading; an empty one (0) when the driver cannot, with a console line.
OffscreenFrame createOffscreenFrame(unsigned width, unsigned height, const PixelFormat& format);

// Binds the frame for drawing and reading; without one, nothing changes.
void bindOffscreenFrame(const OffscreenFrame& frame);

}  // namespace demosystem::platform

#pragma once
// Render targets and the passes between them: what post-processing is drawn with. A target is a
// colour texture with an optional depth buffer, of a fixed size or a fraction of the frame (so it
// follows --size and --scale); it is freed and made again whenever the frame's size is not the one
// it was made for. A pass draws one fullscreen triangle with a program (a fragment shader loaded
// with a null vertex path, demosystem/gl/program.h) and its input textures, into a target or into
// the frame; a chain is passes in order, the last one usually into the frame.
//
// Formats: the colour is 8 bits a channel (RGBA8) or half floats (RGBA16F); the depth 24 bits,
// which WebGL 2 has too (it has no 32-bit depth buffer, so none is offered here).

#include <initializer_list>

#include "demosystem/gl/gl.h"
#include "demosystem/gl/program.h"

namespace demosystem::gl {

struct TargetFormat {
    float frameFraction = 1;  // of the frame's size, when `width` is 0
    unsigned width = 0;       // a fixed size instead, in pixels
    unsigned height = 0;
    bool floatColour = false;  // RGBA16F instead of RGBA8
    bool depth = false;
    bool linearFilter = true;  // how passes that read it sample it
};

class RenderTarget {
public:
    explicit RenderTarget(const TargetFormat& format = {}) : format(format) {}
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds it for drawing, with a viewport of its size, making it first when it is not made for
    // the frame's present size. False (the frame stays bound) when the driver cannot make it.
    bool bind();
    // Its colour texture, for a pass to read; 0 before the first bind.
    GLuint texture() const { return colour; }
    Size size() const { return made; }

private:
    TargetFormat format;
    GLuint frameBuffer = 0, colour = 0, depthBuffer = 0;
    Size made;  // what it was made at
    Size madeForFrame;
    bool triedForFrame = false;  // made, or failed to be, for a frame of `madeForFrame`

    bool make(Size size);
    void free();
};

// What a pass reads, and the sampler uniform of its program that it is bound to: a render
// target's colour, as the target is when the pass draws (an earlier pass of the same chain may
// make it first), or a texture of the production's.
struct PassInput {
    PassInput(const char* sampler, const RenderTarget& target) : sampler(sampler), target(&target) {}
    PassInput(const char* sampler, GLuint texture) : sampler(sampler), texture(texture) {}
    GLuint textureNow() const { return target ? target->texture() : texture; }

    const char* sampler;
    const RenderTarget* target = nullptr;
    GLuint texture = 0;
};

struct Pass {
    const Program* program;
    std::initializer_list<PassInput> inputs;
    RenderTarget* target;  // null: the frame
};

// Draws one pass: binds its target (or the frame), its program with the usual uniforms at
// `seconds`, its inputs to texture units from 0, and a fullscreen triangle. Blending and the
// depth test are off while it draws and as they were after.
void drawPass(const Pass& pass, float seconds);
// The passes in order.
void drawChain(std::initializer_list<Pass> passes, float seconds);

}  // namespace demosystem::gl

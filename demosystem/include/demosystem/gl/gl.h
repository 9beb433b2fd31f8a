#pragma once
// OpenGL for productions with shaders: every function of OpenGL 3.3 (and the compatibility
// profile's) on Linux and on Windows, of OpenGL ES 3.0 (WebGL 2) in the browser, called by its
// usual name on each alike, through the loader that glad generates at build time for the
// platform; the context a production asks for; and the frame it draws into. A production that
// keeps to what both have (a core profile's calls, the shaders' version line written by the
// framework) is the same source everywhere.
//
// The framework loads the functions before the start-up of a production whose record asks for
// `coreProfile()` (or `compatibilityProfile()`). Include this header instead of <GL/gl.h>; either
// order of the two works.

#include "demosystem/gl/contextRequest.h"

// The loader's header refuses to follow the system's; its declarations agree with it, and from
// here on every OpenGL name is the loader's.
#ifdef __gl_h_
#undef __gl_h_
#undef __glext_h_
#undef GL_INVALID_INDEX  // the same values, spelt with a suffix
#undef GL_TIMEOUT_IGNORED
#undef GL_ALL_ATTRIB_BITS  // mingw-w64's: only the bits OpenGL 1.1 had, and old aliases
#undef GL_CLIENT_ALL_ATTRIB_BITS
#undef GL_LOGIC_OP
#undef GL_TEXTURE_COMPONENTS
#endif
#ifdef __EMSCRIPTEN__
// The web backend has every file see emscripten's OpenGL 1.1 first, for its emulation
// (platform/web/webGL.h): the same values spelt in hexadecimal, and the calls it takes over for
// the emulation that OpenGL ES has too, which here are WebGL's own. The gl module's web build
// fails on a name defined twice, so a call the backend takes over later is added here.
#undef GL_FALSE
#undef GL_TRUE
#undef GL_ZERO
#undef GL_ONE
#undef GL_NONE
#undef GL_NO_ERROR
#undef GL_ACTIVE_PROGRAM_EXT  // the desktop's older extension of that name, another value
#undef glEnable
#undef glDisable
#undef glBindTexture
#undef glReadPixels
#undef glGetFloatv
#undef glHint
#include <glad/gles2.h>
#else
#include <glad/gl.h>
#endif

namespace demosystem::gl {

// A core profile of at least `major`.`minor` (3.3 or later); `debug`: a debug context in --dev.
ContextRequest coreProfile(int major = 3, int minor = 3, bool debug = false);
// The compatibility context of the default, with the functions beyond OpenGL 1.1 loaded: for a
// production that mixes OpenGL 1.1 with shaders.
ContextRequest compatibilityProfile(bool debug = false);

// Whether the current context runs GLSL ES (WebGL 2) rather than desktop GLSL.
bool esContext();

// Binds the frame, the framework's own frame buffer that is presented at the end of the frame,
// for drawing and reading, with a viewport of its whole size. Frame buffer 0 is the window's:
// the framework takes a last pass drawn there as the frame, but only as much as the window holds.
void bindFrame();

struct Size {
    unsigned width = 0;
    unsigned height = 0;
};
// The frame's size in pixels: --size times --scale.
Size frameSize();

}  // namespace demosystem::gl

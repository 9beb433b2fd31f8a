// The context a production asks for, the loading of the OpenGL functions and the frame; see
// demosystem/gl/gl.h.
//
// The functions come through glad's loader, which asks the platform layer for each address
// (SDL_GL_GetProcAddress beneath): the same on every platform, including Windows, whose own
// OpenGL library exports OpenGL 1.1 alone, and the browser, whose are emscripten's.

#include <cstdio>
#include <cstring>
#include <string>

#include "demosystem/gl/gl.h"
#include "demosystem/gl/program.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/window.h"

namespace demosystem::gl {
namespace {

GLADapiproc loadFunction(const char* name) { return reinterpret_cast<GLADapiproc>(platform::openGLFunction(name)); }

#ifdef __EMSCRIPTEN__

// WebGL 2 is OpenGL ES 3.0, whose GLSL ES 3.00 is what the framework's version line pairs with
// GLSL 3.30 (shaderSource.h): it serves a core profile up to 3.3. WebGL has no debug output.
bool prepareContext(const ContextRequest& request)
{
    const int version = gladLoadGLES2(loadFunction);
    if (!version) {
        logError("gl", "cannot load the OpenGL functions of this context");
        return false;
    }
    const int major = GLAD_VERSION_MAJOR(version), minor = GLAD_VERSION_MINOR(version);
    if (major < 3 || request.majorVersion * 10 + request.minorVersion > 33) {
        logError("gl", "the context has OpenGL ES %d.%d, the production needs OpenGL %d.%d", major, minor,
                 request.majorVersion, request.minorVersion);
        return false;
    }
    return true;
}

#else

const char* debugSourceName(GLenum source)
{
    switch (source) {
    case GL_DEBUG_SOURCE_API: return "api";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "window system";
    case GL_DEBUG_SOURCE_APPLICATION: return "application";
    default: return "driver";
    }
}

const char* debugTypeName(GLenum type)
{
    switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    default: return "note";
    }
}

void GLAD_API_PTR debugMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message,
                               const void*)
{
    // The compiler's messages are the program's to tell, placed in their files (program.cpp).
    if (source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
    const int size = length < 0 ? int(std::strlen(message)) : int(length);
    logLine("gl", "%s, %s: %.*s", debugSourceName(source), debugTypeName(type), size, message);
}

bool prepareContext(const ContextRequest& request)
{
    const int version = gladLoadGL(loadFunction);
    if (!version) {
        logError("gl", "cannot load the OpenGL functions of this context");
        return false;
    }
    const int major = GLAD_VERSION_MAJOR(version), minor = GLAD_VERSION_MINOR(version);
    if (major * 10 + minor < request.majorVersion * 10 + request.minorVersion) {
        logError("gl", "the context has OpenGL %d.%d, the production needs %d.%d", major, minor, request.majorVersion,
                 request.minorVersion);
        return false;
    }
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if ((flags & GL_CONTEXT_FLAG_DEBUG_BIT) && GLAD_GL_KHR_debug) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);  // on the drawing thread, next to the call that caused it
        glDebugMessageCallback(debugMessage, nullptr);
        logLine("gl", "debug context: OpenGL %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }
    return true;
}

#endif

int reloadShaders(char* problem, std::size_t size)
{
    std::string line;
    const int reloaded = reloadChangedPrograms(line);
    std::snprintf(problem, size, "%s", line.c_str());
    return reloaded;
}

}  // namespace

ContextRequest coreProfile(int major, int minor, bool debug)
{
    return {Profile::Core, major, minor, debug, prepareContext, reloadShaders};
}

ContextRequest compatibilityProfile(bool debug)
{
    return {Profile::Compatibility, 0, 0, debug, prepareContext, reloadShaders};
}

bool esContext()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

void bindFrame()
{
    platform::bindFrame();
    const Size size = frameSize();
    glViewport(0, 0, GLsizei(size.width), GLsizei(size.height));
}

Size frameSize()
{
    Size size;
    platform::frameSize(size.width, size.height);
    return size;
}

}  // namespace demosystem::gl

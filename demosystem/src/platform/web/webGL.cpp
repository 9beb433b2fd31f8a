// What emscripten's emulation of OpenGL 1.1 over WebGL lacks, made good here so that what the
// framework and its productions draw stays the same code on every system. The immediate mode's
// blocks, recorded and replayed as the emulation can draw them (webGL.h says why), and
// RGB reads, which WebGL refuses (it reads RGBA), texture 0, and the calls the emulation does
// not link:
//   glPushAttrib / glPopAttrib  the attribute stack, for the groups the framework and the
//                               productions save (enables, current colour, polygon, colour
//                               buffer, viewport, transform), read as WebGL answers them;
//   glColorMaterial             the colour set outside a block goes to the material the
//                               call names, while GL_COLOR_MATERIAL is enabled (which the
//                               emulation does not know, so the backend keeps it);
//   glRecti                     a quad, which the emulation draws.
// And one thing it draws wrongly: its shaders light every light as a directional one, from its
// position taken for a direction, where OpenGL lights a positional light (w = 1) from where it is
// towards each vertex. mendEmulatedShaders gives the context's shaders OpenGL's direction.
// The emulation keeps the texture units' enables in JavaScript, where glIsEnabled cannot see
// them; the stack reads them there.
//
// A production with shaders draws on the same context through its loader (the gl module), and
// the emulation passes its calls on to WebGL, all but glShaderSource: that one rewrites a shader's
// OpenGL 1.x names into the emulation's own attributes and uniforms, which mangles GLSL ES 3.00
// (gl_VertexID becomes "a_positionID", declared before the #version line). The loader gets
// WebGL's own instead (web::ownOpenGLFunction).

#include <GL/gl.h>
#include <emscripten.h>

#include <cstring>
#include <vector>

// WebGL's own call, which gl.h declares only with every extension's prototypes.
extern "C" void glBlendFuncSeparate(GLenum sourceRgb, GLenum destinationRgb, GLenum sourceAlpha,
                                    GLenum destinationAlpha);

#include "platform/sdl/sdlWindow.h"
#include "platform/web/webGL.h"

namespace demosystem::platform {
namespace {

// Whether GL_TEXTURE_2D is enabled on the active texture unit, as the emulation has it.
EM_JS(int, emulatedTexture2D, (), {
    return GLImmediate.TexEnvJIT.getTexUnitType(GLImmediate.TexEnvJIT.getActiveTexture()) == 0xDE1 ? 1 : 0;
});

// The emulation writes the direction to light i as normalize(u_lightPositioni).xyz; OpenGL's is
// the light's position less the vertex's, which for a directional light (w = 0) is its position.
// clang-format off
EM_JS(void, mendLightDirections, (), {
    if (GLctx.lightDirectionsMended) return;
    GLctx.lightDirectionsMended = true;
    const shaderSource = GLctx.shaderSource;
    GLctx.shaderSource = function(shader, source) {
        for (let light = 0; light < 8; light++) {
            const position = "u_lightPosition" + light;
            source = source.split("normalize(" + position + ").xyz")
                         .join("normalize(" + position + ".xyz * ecPosition.w - ecPosition.xyz * " + position + ".w)");
        }
        shaderSource.call(this, shader, source);
    };
});
// clang-format on
// The source as it is, into the WebGL shader behind the emulation's number for it.
EM_JS(void, shaderSourceAsItIs, (GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths), {
    GLctx.shaderSource(GL.shaders[shader], GL.getSource(shader, count, strings, lengths));
});

// The capabilities the enable group saves that glIsEnabled answers for (the emulation's own
// among them: lighting, the lights, fog, alpha test).
constexpr GLenum enableCapabilities[] = {
    GL_BLEND,  GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_FOG,    GL_ALPHA_TEST, GL_SCISSOR_TEST,
    GL_LIGHT0, GL_LIGHT1,     GL_LIGHT2,    GL_LIGHT3,   GL_LIGHT4, GL_LIGHT5,     GL_LIGHT6,
    GL_LIGHT7, GL_POLYGON_OFFSET_FILL};
constexpr unsigned capabilityCount = sizeof enableCapabilities / sizeof enableCapabilities[0];

struct Attributes {
    GLbitfield mask = 0;
    bool enabled[capabilityCount] = {};
    bool texture2D = false;
    bool colourMaterial = false;
    GLfloat colour[4] = {};
    GLint cullFaceMode = GL_BACK, frontFace = GL_CCW;
    GLenum polygonMode = GL_FILL;
    // WebGL knows the blend function only by its two halves, colour and alpha.
    GLint blendSourceRgb = GL_ONE, blendDestinationRgb = GL_ZERO;
    GLint blendSourceAlpha = GL_ONE, blendDestinationAlpha = GL_ZERO;
    GLfloat clearColour[4] = {};
    GLboolean colourMask[4] = {};
    GLint viewport[4] = {};
    GLfloat depthRange[2] = {};
    GLint matrixMode = GL_MODELVIEW;
};

struct Vertex {
    GLfloat position[4];
    GLfloat texCoord[2];
    GLfloat normal[3];
    GLfloat colour[4];
};

struct WebGLState {
    std::vector<Attributes> stack;
    // The immediate mode: the current attributes, and the block being recorded.
    GLfloat texCoord[2] = {0, 0};
    GLfloat normal[3] = {0, 0, 1};
    GLfloat colour[4] = {1, 1, 1, 1};
    bool texCoordGiven = false;  // since the context began: the block's vertices carry it
    bool normalGiven = false;
    bool colourInBlock = false;  // a colour set inside the block: every vertex carries its own
    bool recording = false;
    bool colourMaterial = false;  // GL_COLOR_MATERIAL enabled
    GLenum mode = GL_TRIANGLES;
    std::vector<Vertex> block;
    GLenum polygonMode = GL_FILL;
    GLenum colourMaterialFace = GL_FRONT_AND_BACK, colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
};

WebGLState& state()
{
    static WebGLState webGL;
    return webGL;
}

void setEnabled(GLenum capability, bool enabled) { enabled ? glEnable(capability) : glDisable(capability); }

// The current colour into the material that glColorMaterial names (the emulation takes the
// ambient and the diffuse colour one at a time).
void colourTheMaterial()
{
    const WebGLState& webGL = state();
    if (webGL.colourMaterialMode == GL_AMBIENT_AND_DIFFUSE) {
        glMaterialfv(webGL.colourMaterialFace, GL_AMBIENT, webGL.colour);
        glMaterialfv(webGL.colourMaterialFace, GL_DIFFUSE, webGL.colour);
    } else {
        glMaterialfv(webGL.colourMaterialFace, webGL.colourMaterialMode, webGL.colour);
    }
}

// How many vertices make one polygon of a block in this mode; 0: the mode draws no polygons.
unsigned polygonSize(GLenum mode)
{
    switch (mode) {
    case GL_TRIANGLES: return 3;
    case GL_QUADS: return 4;
    default: return 0;
    }
}

void emit(const Vertex& vertex)
{
    const WebGLState& webGL = state();
    if (webGL.colourInBlock) glColor4fv(vertex.colour);
    if (webGL.texCoordGiven) glTexCoord2f(vertex.texCoord[0], vertex.texCoord[1]);
    if (webGL.normalGiven) glNormal3fv(vertex.normal);
    glVertex4f(vertex.position[0], vertex.position[1], vertex.position[2], vertex.position[3]);
}

// The recorded block, drawn: as recorded, or each polygon's edges as lines or its corners as
// points where glPolygonMode asks for them.
void replay()
{
    WebGLState& webGL = state();
    const std::vector<Vertex>& block = webGL.block;
    const unsigned corners = polygonSize(webGL.mode);
    if (corners && webGL.polygonMode == GL_LINE) {
        glBegin(GL_LINES);
        for (std::size_t first = 0; first + corners <= block.size(); first += corners)
            for (unsigned i = 0; i < corners; ++i) {
                emit(block[first + i]);
                emit(block[first + (i + 1) % corners]);
            }
    } else {
        glBegin(corners && webGL.polygonMode == GL_POINT ? GL_POINTS : webGL.mode);
        for (const Vertex& vertex : block)
            emit(vertex);
    }
    glEnd();
    // After the block the current colour is its last one, as in OpenGL.
    if (webGL.colourInBlock) glColor4fv(webGL.colour);
}

}  // namespace

void* web::ownOpenGLFunction(const char* name)
{
    return std::strcmp(name, "glShaderSource") == 0 ? reinterpret_cast<void*>(shaderSourceAsItIs) : nullptr;
}

}  // namespace demosystem::platform

void demosystem::platform::web::mendEmulatedShaders() { mendLightDirections(); }

using demosystem::platform::Attributes;
using demosystem::platform::capabilityCount;
using demosystem::platform::enableCapabilities;
using demosystem::platform::setEnabled;
using demosystem::platform::state;

extern "C" {

void webBegin(GLenum mode)
{
    auto& webGL = state();
    webGL.recording = true;
    webGL.mode = mode;
    webGL.block.clear();
    webGL.colourInBlock = false;
}

void webEnd()
{
    auto& webGL = state();
    if (!webGL.recording) return;
    webGL.recording = false;
    if (!webGL.block.empty()) demosystem::platform::replay();
}

void webVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    auto& webGL = state();
    if (!webGL.recording) return;  // a vertex outside a block draws nothing
    demosystem::platform::Vertex vertex{{x, y, z, w},
                                        {webGL.texCoord[0], webGL.texCoord[1]},
                                        {webGL.normal[0], webGL.normal[1], webGL.normal[2]},
                                        {webGL.colour[0], webGL.colour[1], webGL.colour[2], webGL.colour[3]}};
    webGL.block.push_back(vertex);
}

void webVertex2f(GLfloat x, GLfloat y) { webVertex4f(x, y, 0, 1); }
void webVertex2i(GLint x, GLint y) { webVertex4f(GLfloat(x), GLfloat(y), 0, 1); }
void webVertex3f(GLfloat x, GLfloat y, GLfloat z) { webVertex4f(x, y, z, 1); }
void webVertex3fv(const GLfloat* v) { webVertex4f(v[0], v[1], v[2], 1); }

void webNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    auto& webGL = state();
    webGL.normal[0] = x, webGL.normal[1] = y, webGL.normal[2] = z;
    webGL.normalGiven = true;
}

void webNormal3fv(const GLfloat* v) { webNormal3f(v[0], v[1], v[2]); }

void webTexCoord2f(GLfloat u, GLfloat v)
{
    auto& webGL = state();
    webGL.texCoord[0] = u, webGL.texCoord[1] = v;
    webGL.texCoordGiven = true;
}

void webColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    auto& webGL = state();
    webGL.colour[0] = r, webGL.colour[1] = g, webGL.colour[2] = b, webGL.colour[3] = a;
    // Outside a block the emulation keeps the colour for the next draw itself.
    if (webGL.recording) {
        webGL.colourInBlock = true;
        return;
    }
    glColor4f(r, g, b, a);
    if (webGL.colourMaterial) demosystem::platform::colourTheMaterial();
}

void webEnable(GLenum capability)
{
    auto& webGL = state();
    if (capability != GL_COLOR_MATERIAL) {
        glEnable(capability);
        return;
    }
    // From now on the material follows the colour, starting with the current one.
    webGL.colourMaterial = true;
    demosystem::platform::colourTheMaterial();
}

void webDisable(GLenum capability)
{
    if (capability == GL_COLOR_MATERIAL)
        state().colourMaterial = false;
    else
        glDisable(capability);
}

void webColor3f(GLfloat r, GLfloat g, GLfloat b) { webColor4f(r, g, b, 1); }
void webColor4fv(const GLfloat* v) { webColor4f(v[0], v[1], v[2], v[3]); }
void webColor3ub(GLubyte r, GLubyte g, GLubyte b) { webColor4f(r / 255.0f, g / 255.0f, b / 255.0f, 1); }
void webColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    webColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void webGetFloatv(GLenum name, GLfloat* values)
{
    if (name != GL_CURRENT_COLOR) return glGetFloatv(name, values);
    for (int i = 0; i < 4; ++i)
        values[i] = state().colour[i];
}

// Flat shading the emulation does not do, and says so.
void webShadeModel(GLenum mode)
{
    if (mode != GL_SMOOTH) glShadeModel(mode);
}

// WebGL interpolates in perspective always, and knows no hint for it.
void webHint(GLenum target, GLenum mode)
{
    if (target != GL_PERSPECTIVE_CORRECTION_HINT) glHint(target, mode);
}

void webReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) {
        glReadPixels(x, y, width, height, format, type, pixels);
        return;
    }
    // RGBA rows are whole words, so WebGL's own alignment does not matter; the RGB rows are
    // written with the caller's.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    std::vector<GLubyte> rgba(std::size_t(width) * std::size_t(height) * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t rowBytes = std::size_t(width) * 3;
    const std::size_t stride = (rowBytes + std::size_t(alignment) - 1) / std::size_t(alignment) * std::size_t(alignment);
    auto* out = static_cast<GLubyte*>(pixels);
    for (GLsizei row = 0; row < height; ++row)
        for (GLsizei column = 0; column < width; ++column)
            for (int channel = 0; channel < 3; ++channel)
                out[std::size_t(row) * stride + std::size_t(column) * 3 + std::size_t(channel)] =
                    rgba[(std::size_t(row) * std::size_t(width) + std::size_t(column)) * 4 + std::size_t(channel)];
}

void webBindTexture(GLenum target, GLuint texture)
{
    static GLuint textureZero = 0;
    if (texture == 0 && target == GL_TEXTURE_2D) {
        if (!textureZero) glGenTextures(1, &textureZero);
        texture = textureZero;
    }
    glBindTexture(target, texture);
}

// One mode for both faces, which is all the framework asks for.
void webPolygonMode(GLenum, GLenum mode) { state().polygonMode = mode; }

void glPushAttrib(GLbitfield mask)
{
    Attributes saved;
    saved.mask = mask;
    if (mask & GL_ENABLE_BIT) {
        for (unsigned i = 0; i < capabilityCount; ++i)
            saved.enabled[i] = glIsEnabled(enableCapabilities[i]);
        saved.texture2D = demosystem::platform::emulatedTexture2D();
        saved.colourMaterial = state().colourMaterial;
    }
    if (mask & GL_CURRENT_BIT)
        for (int i = 0; i < 4; ++i)
            saved.colour[i] = state().colour[i];
    if (mask & GL_POLYGON_BIT) {
        glGetIntegerv(GL_CULL_FACE_MODE, &saved.cullFaceMode);
        glGetIntegerv(GL_FRONT_FACE, &saved.frontFace);
        saved.polygonMode = state().polygonMode;
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        glGetIntegerv(GL_BLEND_SRC_RGB, &saved.blendSourceRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &saved.blendDestinationRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &saved.blendSourceAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &saved.blendDestinationAlpha);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, saved.clearColour);
        glGetBooleanv(GL_COLOR_WRITEMASK, saved.colourMask);
        saved.enabled[0] = glIsEnabled(GL_BLEND);  // the enable of blending is in both groups
    }
    if (mask & GL_VIEWPORT_BIT) {
        glGetIntegerv(GL_VIEWPORT, saved.viewport);
        glGetFloatv(GL_DEPTH_RANGE, saved.depthRange);
    }
    if (mask & GL_TRANSFORM_BIT) glGetIntegerv(GL_MATRIX_MODE, &saved.matrixMode);
    state().stack.push_back(saved);
}

void glPopAttrib()
{
    auto& stack = state().stack;
    if (stack.empty()) return;  // GL_STACK_UNDERFLOW: nothing changes
    const Attributes saved = stack.back();
    stack.pop_back();
    const GLbitfield mask = saved.mask;
    if (mask & GL_ENABLE_BIT) {
        for (unsigned i = 0; i < capabilityCount; ++i)
            setEnabled(enableCapabilities[i], saved.enabled[i]);
        setEnabled(GL_TEXTURE_2D, saved.texture2D);
        state().colourMaterial = saved.colourMaterial;
    }
    if (mask & GL_CURRENT_BIT) webColor4fv(saved.colour);
    if (mask & GL_POLYGON_BIT) {
        glCullFace(GLenum(saved.cullFaceMode));
        glFrontFace(GLenum(saved.frontFace));
        state().polygonMode = saved.polygonMode;
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        glBlendFuncSeparate(GLenum(saved.blendSourceRgb), GLenum(saved.blendDestinationRgb),
                            GLenum(saved.blendSourceAlpha), GLenum(saved.blendDestinationAlpha));
        glClearColor(saved.clearColour[0], saved.clearColour[1], saved.clearColour[2], saved.clearColour[3]);
        glColorMask(saved.colourMask[0], saved.colourMask[1], saved.colourMask[2], saved.colourMask[3]);
        setEnabled(GL_BLEND, saved.enabled[0]);
    }
    if (mask & GL_VIEWPORT_BIT) {
        glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
        glDepthRange(saved.depthRange[0], saved.depthRange[1]);
    }
    if (mask & GL_TRANSFORM_BIT) glMatrixMode(GLenum(saved.matrixMode));
}

void glColorMaterial(GLenum face, GLenum mode)
{
    state().colourMaterialFace = face;
    state().colourMaterialMode = mode;
}

void glRecti(GLint x1, GLint y1, GLint x2, GLint y2)
{
    webBegin(GL_QUADS);
    webVertex2i(x1, y1);
    webVertex2i(x2, y1);
    webVertex2i(x2, y2);
    webVertex2i(x1, y2);
    webEnd();
}

}  // extern "C"

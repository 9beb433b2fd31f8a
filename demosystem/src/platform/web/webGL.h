#pragma once
// Included before every file the web build compiles (the compiler's -include, set in the top
// CMakeLists.txt): sends the OpenGL 1.1 immediate-mode calls and glReadPixels to the web
// backend's own (webGL.cpp), which hands emscripten's emulation each glBegin/glEnd block the way
// the emulation can draw it, and reads RGB pixels as WebGL can (in RGBA, then packed). The source
// that draws stays the same on every system; only these names change, and only in the browser.
//
// The emulation writes each attribute where the call finds its vertex, so it needs every vertex
// to carry every attribute and has no current normal or texture coordinate outside a block (a
// normal set once per triangle, or before glBegin, is lost or breaks the block); and it draws
// no polygon as lines or points. webGL.cpp keeps the current attributes, records the block, and
// replays it at glEnd with every attribute on every vertex, polygons as lines or points where
// glPolygonMode says so. Nor does it take a colour for the material under lighting
// (glColorMaterial): the backend hands the colour to glMaterialfv itself. Texture 0 is a texture like any other in OpenGL 1.1 (a picture loaded
// into it is drawn wherever it is bound) but none in WebGL: a texture of the backend's own
// stands in for it. The current colour, which WebGL has no query for, is the backend's own
// record; smooth shading and the perspective hint, which the emulation and WebGL do not know but
// always do, go no further.

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif
void webBegin(GLenum mode);
void webEnd(void);
void webVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void webVertex2f(GLfloat x, GLfloat y);
void webVertex2i(GLint x, GLint y);
void webVertex3f(GLfloat x, GLfloat y, GLfloat z);
void webVertex3fv(const GLfloat* v);
void webNormal3f(GLfloat x, GLfloat y, GLfloat z);
void webNormal3fv(const GLfloat* v);
void webTexCoord2f(GLfloat u, GLfloat v);
void webColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void webColor3f(GLfloat r, GLfloat g, GLfloat b);
void webColor4fv(const GLfloat* v);
void webColor3ub(GLubyte r, GLubyte g, GLubyte b);
void webColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void webPolygonMode(GLenum face, GLenum mode);
void webBindTexture(GLenum target, GLuint texture);
void webEnable(GLenum capability);
void webDisable(GLenum capability);
void webGetFloatv(GLenum name, GLfloat* values);
void webShadeModel(GLenum mode);
void webHint(GLenum target, GLenum mode);
void webReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
#ifdef __cplusplus
}
#endif

#ifndef DEMO_WEB_GL_IMPLEMENTATION
#define glBegin webBegin
#define glEnd webEnd
#define glVertex2f webVertex2f
#define glVertex2i webVertex2i
#define glVertex3f webVertex3f
#define glVertex3fv webVertex3fv
#define glNormal3f webNormal3f
#define glNormal3fv webNormal3fv
#define glTexCoord2f webTexCoord2f
#define glColor4f webColor4f
#define glColor3f webColor3f
#define glColor4fv webColor4fv
#define glColor3ub webColor3ub
#define glColor4ub webColor4ub
#define glPolygonMode webPolygonMode
#define glReadPixels webReadPixels
#define glBindTexture webBindTexture
#define glEnable webEnable
#define glDisable webDisable
#define glGetFloatv webGetFloatv
#define glShadeModel webShadeModel
#define glHint webHint
#endif

// What the OpenGL driver of the game window offers, probed once when the window first opens, and the small
// OpenGL helpers every drawing subsystem shares (2D overlay bracket, infinite far plane, format table).
// Presence of an extension is decided from the extension strings only: Mesa hands out entry points for any
// name, so a successful lookup proves nothing.
#pragma once

#include <GL/gl.h>

#include <string>
#include <string_view>

#include "base/extension_list.h"
#include "base/vector.h"

namespace karvossa {

// Every extension group with its entry points, in probing order. A group is enabled or disabled as a whole.
// The window-system groups (pixel buffers, pixel formats, render-to-texture) have no Linux form: render
// targets use framebuffer objects, and the swap interval goes through the platform layer.
#define KARVOSSA_GL_MULTITEXTURE(X)                            \
  X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)             \
  X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB) \
  X(PFNGLMULTITEXCOORD1DARBPROC, glMultiTexCoord1dARB)         \
  X(PFNGLMULTITEXCOORD1DVARBPROC, glMultiTexCoord1dvARB)       \
  X(PFNGLMULTITEXCOORD1FARBPROC, glMultiTexCoord1fARB)         \
  X(PFNGLMULTITEXCOORD1FVARBPROC, glMultiTexCoord1fvARB)       \
  X(PFNGLMULTITEXCOORD1IARBPROC, glMultiTexCoord1iARB)         \
  X(PFNGLMULTITEXCOORD1IVARBPROC, glMultiTexCoord1ivARB)       \
  X(PFNGLMULTITEXCOORD1SARBPROC, glMultiTexCoord1sARB)         \
  X(PFNGLMULTITEXCOORD1SVARBPROC, glMultiTexCoord1svARB)       \
  X(PFNGLMULTITEXCOORD2DARBPROC, glMultiTexCoord2dARB)         \
  X(PFNGLMULTITEXCOORD2DVARBPROC, glMultiTexCoord2dvARB)       \
  X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB)         \
  X(PFNGLMULTITEXCOORD2FVARBPROC, glMultiTexCoord2fvARB)       \
  X(PFNGLMULTITEXCOORD2IARBPROC, glMultiTexCoord2iARB)         \
  X(PFNGLMULTITEXCOORD2IVARBPROC, glMultiTexCoord2ivARB)       \
  X(PFNGLMULTITEXCOORD2SARBPROC, glMultiTexCoord2sARB)         \
  X(PFNGLMULTITEXCOORD2SVARBPROC, glMultiTexCoord2svARB)       \
  X(PFNGLMULTITEXCOORD3DARBPROC, glMultiTexCoord3dARB)         \
  X(PFNGLMULTITEXCOORD3DVARBPROC, glMultiTexCoord3dvARB)       \
  X(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3fARB)         \
  X(PFNGLMULTITEXCOORD3FVARBPROC, glMultiTexCoord3fvARB)       \
  X(PFNGLMULTITEXCOORD3IARBPROC, glMultiTexCoord3iARB)         \
  X(PFNGLMULTITEXCOORD3IVARBPROC, glMultiTexCoord3ivARB)       \
  X(PFNGLMULTITEXCOORD3SARBPROC, glMultiTexCoord3sARB)         \
  X(PFNGLMULTITEXCOORD3SVARBPROC, glMultiTexCoord3svARB)       \
  X(PFNGLMULTITEXCOORD4DARBPROC, glMultiTexCoord4dARB)         \
  X(PFNGLMULTITEXCOORD4DVARBPROC, glMultiTexCoord4dvARB)       \
  X(PFNGLMULTITEXCOORD4FARBPROC, glMultiTexCoord4fARB)         \
  X(PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fvARB)       \
  X(PFNGLMULTITEXCOORD4IARBPROC, glMultiTexCoord4iARB)         \
  X(PFNGLMULTITEXCOORD4IVARBPROC, glMultiTexCoord4ivARB)       \
  X(PFNGLMULTITEXCOORD4SARBPROC, glMultiTexCoord4sARB)         \
  X(PFNGLMULTITEXCOORD4SVARBPROC, glMultiTexCoord4svARB)

#define KARVOSSA_GL_REGISTER_COMBINERS(X)                                              \
  X(PFNGLCOMBINERPARAMETERFVNVPROC, glCombinerParameterfvNV)                           \
  X(PFNGLCOMBINERPARAMETERFNVPROC, glCombinerParameterfNV)                             \
  X(PFNGLCOMBINERPARAMETERIVNVPROC, glCombinerParameterivNV)                           \
  X(PFNGLCOMBINERPARAMETERINVPROC, glCombinerParameteriNV)                             \
  X(PFNGLCOMBINERINPUTNVPROC, glCombinerInputNV)                                       \
  X(PFNGLCOMBINEROUTPUTNVPROC, glCombinerOutputNV)                                     \
  X(PFNGLFINALCOMBINERINPUTNVPROC, glFinalCombinerInputNV)                             \
  X(PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC, glGetCombinerInputParameterfvNV)           \
  X(PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC, glGetCombinerInputParameterivNV)           \
  X(PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC, glGetCombinerOutputParameterfvNV)         \
  X(PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC, glGetCombinerOutputParameterivNV)         \
  X(PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC, glGetFinalCombinerInputParameterfvNV) \
  X(PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC, glGetFinalCombinerInputParameterivNV)

#define KARVOSSA_GL_REGISTER_COMBINERS2(X)                             \
  X(PFNGLCOMBINERSTAGEPARAMETERFVNVPROC, glCombinerStageParameterfvNV) \
  X(PFNGLGETCOMBINERSTAGEPARAMETERFVNVPROC, glGetCombinerStageParameterfvNV)

#define KARVOSSA_GL_VERTEX_BUFFER_OBJECT(X)                      \
  X(PFNGLBINDBUFFERARBPROC, glBindBufferARB)                     \
  X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB)               \
  X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB)                     \
  X(PFNGLISBUFFERARBPROC, glIsBufferARB)                         \
  X(PFNGLBUFFERDATAARBPROC, glBufferDataARB)                     \
  X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB)               \
  X(PFNGLGETBUFFERSUBDATAARBPROC, glGetBufferSubDataARB)         \
  X(PFNGLMAPBUFFERARBPROC, glMapBufferARB)                       \
  X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB)                   \
  X(PFNGLGETBUFFERPARAMETERIVARBPROC, glGetBufferParameterivARB) \
  X(PFNGLGETBUFFERPOINTERVARBPROC, glGetBufferPointervARB)

#define KARVOSSA_GL_COMPILED_VERTEX_ARRAY(X) \
  X(PFNGLLOCKARRAYSEXTPROC, glLockArraysEXT) \
  X(PFNGLUNLOCKARRAYSEXTPROC, glUnlockArraysEXT)

#define KARVOSSA_GL_FRAMEBUFFER_OBJECT(X)                              \
  X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT)                 \
  X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT)           \
  X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT)                 \
  X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT)   \
  X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT) \
  X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT)               \
  X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT)         \
  X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT)               \
  X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT)

#define KARVOSSA_GL_FRAMEBUFFER_BLIT(X) X(PFNGLBLITFRAMEBUFFEREXTPROC, glBlitFramebufferEXT)

// (extension name, entry-point list) in probing order.
#define KARVOSSA_GL_EXTENSION_GROUPS(G)                                \
  G("GL_ARB_multitexture", KARVOSSA_GL_MULTITEXTURE)                   \
  G("GL_NV_register_combiners", KARVOSSA_GL_REGISTER_COMBINERS)        \
  G("GL_NV_register_combiners2", KARVOSSA_GL_REGISTER_COMBINERS2)      \
  G("GL_ARB_vertex_buffer_object", KARVOSSA_GL_VERTEX_BUFFER_OBJECT)   \
  G("GL_EXT_compiled_vertex_array", KARVOSSA_GL_COMPILED_VERTEX_ARRAY) \
  G("GL_EXT_framebuffer_object", KARVOSSA_GL_FRAMEBUFFER_OBJECT)       \
  G("GL_EXT_framebuffer_blit", KARVOSSA_GL_FRAMEBUFFER_BLIT)

struct GLCapabilities {
  bool probed = false;
  std::string extensions;     // the context's extension list, space separated
  std::string wglExtensions;  // the window-system (GLX) extension list

#define KARVOSSA_DECLARE_ENTRY(type, name) type name = nullptr;
#define KARVOSSA_DECLARE_GROUP(extension, list) list(KARVOSSA_DECLARE_ENTRY)
  KARVOSSA_GL_EXTENSION_GROUPS(KARVOSSA_DECLARE_GROUP)
#undef KARVOSSA_DECLARE_GROUP
#undef KARVOSSA_DECLARE_ENTRY

  bool hasTextureCubeMap = false;
  bool hasTextureEnvCombine = false;
  bool hasTextureEnvDot3 = false;
  bool hasAtiCombine3 = false;
  bool hasNvCombine4 = false;
  bool hasCrossbar = false;  // the ARB crossbar, or NV combine4 which implies it
  bool hasPointSprite = false;
  bool hasAnisotropicFilter = false;

  int maxLights = 0;
  int maxTextureSize = 0;
  int maxCubeMapSize = 0;    // only with cube maps
  int maxRectangleSize = 0;  // 0 without any texture-rectangle extension
  int textureUnits = 0;
  int maxGeneralCombiners = 0;  // only with NV register combiners
  float maxAnisotropy = 0;
};

extern GLCapabilities glCaps;

// The window's drawable size in pixels, set each time the window opens.
extern Vector2i windowSize;
// Depth bits of the window's pixel format; 24 or more selects the infinite far plane.
extern int depthBufferBits;

// Fills the presence flags (and clears the entry points of absent groups) from the two extension lists;
// looks entry points up only for listed groups. lookup is SDL's entry-point lookup in the game.
using GLEntryLookup = void* (*)(const char* name);
void loadGLExtensions(GLCapabilities& caps, GLEntryLookup lookup);

// Fills glCaps from the current context and logs the driver's description; later calls return at once.
void probeGLCapabilities();

// Dot3 combining and the texture crossbar (or NV combine4): what the bump-mapping paths need.
bool isBumpMappingSupported();

// Brackets 2D drawing in window pixels, origin top left, depth test and writes off. Always in pairs; pairs may
// nest, each end giving back the depth state its begin found.
void beginOverlay2D(int width, int height);
void endOverlay2D();

// Multiplies the current matrix by a symmetric perspective with the far plane at infinity.
void multInfinitePerspective(float fovyDegrees, float aspect, float nearDistance);

// The nominal channel sizes of an internal texture format.
struct GLFormatBits {
  GLenum format;
  unsigned char red, green, blue, alpha;
};
// nullptr when the format is not in the table.
const GLFormatBits* findGLFormatBits(GLenum internalFormat);

// The program's default state; also used for the contexts of off-screen buffers.
void setDefaultGLState();

// Tells contexts apart: the same value before and after a window change that kept the context.
const void* currentContextIdentity();

}  // namespace karvossa

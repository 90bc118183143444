/*
 * Two globals filled at run time, glCaps and the overlay's stack of saved depth states, carry most
 * of the state here. The probe first stores the driver's extension strings in glCaps, then
 * loadGLExtensions turns them into flags and entry points, and only then are the limits read,
 * since several queries depend on those flags. setDefaultGLState and isBumpMappingSupported read
 * the results, so they belong after the probe. The overlay pair, the projection helper and the
 * default state act directly on the current context, while the format table needs no context at
 * all.
 */
#include "render/gl_caps.h"

#include <GL/glx.h>
#include <SDL.h>

#include <cmath>
#include <vector>

#include "base/global_order.h"
#include "core/log.h"

namespace karvossa {

// init_priority fixes when this object, which holds strings, is constructed relative to globals in
// other source files; without it that order would be unspecified.
[[gnu::init_priority(global_order::kRender)]] GLCapabilities glCaps;
Vector2i windowSize;
int depthBufferBits = 0;

namespace {

// Overlay brackets nest (a loading screen drawn from inside the menus' bracket), so each keeps its own.
struct SavedDepthState {
  GLboolean test = GL_FALSE;
  GLboolean mask = GL_TRUE;
};
// Used as a stack: the innermost overlay's state is at the back and is taken off first.
std::vector<SavedDepthState> savedDepthStates;

// These two match the signatures of the lock and unlock entry points, so they can be stored in the
// same pointers and called without a null test.
void GLAPIENTRY ignoreLockArrays(GLint, GLsizei) {}
void GLAPIENTRY noOperation() {}

}  // namespace

// Both extension strings in caps must be filled before the call. An unlisted group starts with
// complete false, so lookup is never called for it and its pointers are cleared. If a listed group
// finds glBindBufferARB but not glDeleteBuffersARB, the remaining names are skipped and the whole
// group, including the pointer already found, goes back to null.
void loadGLExtensions(GLCapabilities& caps, GLEntryLookup lookup) {
  auto present = [&caps](std::string_view name) {
    return hasExtension(name, caps.extensions) || hasExtension(name, caps.wglExtensions);
  };

  // Each group is looked up in table order; the first missing entry point disables the whole group.
#define KARVOSSA_LOOKUP_ENTRY(type, name)                                                                     \
  if (complete) {                                                                                             \
    caps.name = reinterpret_cast<type>(lookup(#name));                                                        \
    if (!caps.name) {                                                                                         \
      log.warning() << extension << " is available, but did not find " #name ". OpenGL extension disabled.\n" \
                    << std::flush;                                                                            \
      complete = false;                                                                                       \
    }                                                                                                         \
  }
#define KARVOSSA_CLEAR_ENTRY(type, name) caps.name = nullptr;
#define KARVOSSA_LOAD_GROUP(extensionName, list) \
  {                                              \
    const char* extension = extensionName;       \
    bool complete = present(extension);          \
    list(KARVOSSA_LOOKUP_ENTRY);                 \
    if (!complete) {                             \
      list(KARVOSSA_CLEAR_ENTRY)                 \
    }                                            \
  }
  // Expands to one block per group; extension and complete are locals of that block which the
  // lookup macro refers to by name.
  KARVOSSA_GL_EXTENSION_GROUPS(KARVOSSA_LOAD_GROUP)
#undef KARVOSSA_LOAD_GROUP
#undef KARVOSSA_CLEAR_ENTRY
#undef KARVOSSA_LOOKUP_ENTRY

  caps.hasTextureCubeMap = present("GL_ARB_texture_cube_map");
  caps.hasTextureEnvCombine = present("GL_ARB_texture_env_combine");
  caps.hasTextureEnvDot3 = present("GL_ARB_texture_env_dot3");
  caps.hasAtiCombine3 = present("GL_ATI_texture_env_combine3");
  caps.hasNvCombine4 = present("GL_NV_texture_env_combine4");
  // Reads hasNvCombine4, so that flag has to be set first.
  caps.hasCrossbar = present("GL_ARB_texture_env_crossbar") || caps.hasNvCombine4;
  caps.hasPointSprite = present("GL_ARB_point_sprite");
  caps.hasAnisotropicFilter = present("GL_EXT_texture_filter_anisotropic");

  // Callers may always lock and unlock arrays.
  if (!caps.glLockArraysEXT) caps.glLockArraysEXT = ignoreLockArrays;
  // Because of these substitutes, a non-null lock or unlock pointer does not show that the
  // extension is present, unlike the pointers of the other groups.
  if (!caps.glUnlockArraysEXT) caps.glUnlockArraysEXT = noOperation;
}

// A context must be current at the first call: probed is set before anything is read, so later
// calls do not try again.
void probeGLCapabilities() {
  if (glCaps.probed) return;
  glCaps.probed = true;
  // glGetString may return null, which a std::string must not be built from.
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return std::string(value ? reinterpret_cast<const char*>(value) : "");
  };
  glCaps.extensions = text(GL_EXTENSIONS);
  log.info() << "OpenGL display: \"" << text(GL_VENDOR) << "\", \"" << text(GL_RENDERER) << "\", " << text(GL_VERSION)
             << "\n";
  log.info() << "OpenGL extensions:\n" << glCaps.extensions << "\n";
  // Without a current GLX display the window-system list stays empty, and presence is decided from
  // the context's list alone.
  if (Display* display = glXGetCurrentDisplay()) {
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    glCaps.wglExtensions = list ? list : "";
    log.info() << "OpenGL WGL extensions:\n" << glCaps.wglExtensions << "\n";
  }

  loadGLExtensions(glCaps, [](const char* name) { return SDL_GL_GetProcAddress(name); });

  // The value starts at 0 because a query the driver rejects leaves it untouched; such a limit
  // then reads as 0.
  auto integer = [](GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return static_cast<int>(value);
  };
  glCaps.maxLights = integer(GL_MAX_LIGHTS);
  glCaps.maxTextureSize = integer(GL_MAX_TEXTURE_SIZE);
  if (glCaps.hasTextureCubeMap) glCaps.maxCubeMapSize = integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB);
  // The three extensions share one enum value for the size limit, so any of them permits the same
  // query.
  const bool hasRectangles = hasExtension("GL_NV_texture_rectangle", glCaps.extensions) ||
                             hasExtension("GL_EXT_texture_rectangle", glCaps.extensions) ||
                             hasExtension("GL_ARB_texture_rectangle", glCaps.extensions);
  glCaps.maxRectangleSize = hasRectangles ? integer(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB) : 0;
  glCaps.textureUnits = integer(GL_MAX_TEXTURE_UNITS_ARB);
  // Groups load as a whole, so one non-null pointer stands for all of the register combiner entry
  // points.
  const bool hasCombiners = glCaps.glCombinerInputNV != nullptr;
  if (hasCombiners) glCaps.maxGeneralCombiners = integer(GL_MAX_GENERAL_COMBINERS_NV);
  GLfloat pointRange[2] = {0, 0};
  GLfloat pointGranularity = 0;
  glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
  glGetFloatv(GL_POINT_SIZE_GRANULARITY, &pointGranularity);
  if (glCaps.hasAnisotropicFilter) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &glCaps.maxAnisotropy);
  const int maxIndices = integer(GL_MAX_ELEMENTS_INDICES);
  const int maxVertices = integer(GL_MAX_ELEMENTS_VERTICES);
  // Takes away an error that a query unknown to this driver may have recorded, so that a later
  // error check does not report it.
  glGetError();

  std::ostream& out = log.info();
  out << "OpenGL limits:\n"
      << glCaps.maxLights << " lights, " << glCaps.maxTextureSize << "x" << glCaps.maxTextureSize << " texture, ";
  if (glCaps.hasTextureCubeMap) out << glCaps.maxCubeMapSize << "x" << glCaps.maxCubeMapSize << " cube map texture, ";
  if (hasRectangles) out << glCaps.maxRectangleSize << "x" << glCaps.maxRectangleSize << " texture rectangle, ";
  if (glCaps.glActiveTextureARB) out << glCaps.textureUnits << " texture units, ";
  if (hasCombiners) out << glCaps.maxGeneralCombiners << " nv register combiners, ";
  out << pointRange[0] << " to " << pointRange[1] << " point size with " << pointGranularity << " granularity, ";
  if (glCaps.hasAnisotropicFilter) out << glCaps.maxAnisotropy << " max anisotropy, ";
  if (maxIndices != 0) out << maxIndices << " element indices, ";
  if (maxVertices != 0) out << maxVertices << " element vertices";
  out << "\n";
}

bool isBumpMappingSupported() { return glCaps.hasTextureEnvDot3 && glCaps.hasCrossbar; }

// The depth state is read before it is switched off. Passing height as the bottom and 0 as the top
// turns y downwards: with height 600, y = 0 lands on the top edge and y = 600 on the bottom edge.
void beginOverlay2D(int width, int height) {
  SavedDepthState& saved = savedDepthStates.emplace_back();
  glGetBooleanv(GL_DEPTH_TEST, &saved.test);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &saved.mask);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}

// Pops both matrices and leaves the modelview matrix selected, whatever mode was current before
// the overlay. With no saved state, the depth settings are left alone.
void endOverlay2D() {
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (savedDepthStates.empty()) return;
  const SavedDepthState saved = savedDepthStates.back();
  savedDepthStates.pop_back();
  // The begin call already disabled the test, so only the enabled case needs an action.
  if (saved.test) glEnable(GL_DEPTH_TEST);
  glDepthMask(saved.mask);
}

// Dividing by 360 rather than 180 gives the half angle in radians: 90 degrees yields tan 45 = 1,
// so top equals nearDistance and m[5] is 1. The array is column-major, so m[11] = -1 makes w the
// distance d in front of the eye. Depth becomes 0.999999 - 1.999999 * near / d, which is -1 at the
// near plane and approaches 0.999999 far away, staying just inside the clip limit of 1.
void multInfinitePerspective(float fovyDegrees, float aspect, float nearDistance) {
  const double top = nearDistance * std::tan(fovyDegrees * M_PI / 360.0);
  const double right = top * aspect;
  GLdouble m[16] = {};
  m[0] = 2 * nearDistance / (2 * right);
  m[5] = 2 * nearDistance / (2 * top);
  m[10] = -0.999999;
  m[11] = -1;
  m[14] = -1.999999 * nearDistance;
  glMultMatrixd(m);
}

// Luminance and intensity sizes stand in the red column, so GL_LUMINANCE8_ALPHA8 reads as red 8,
// alpha 8. The table is static, so the returned pointer stays valid.
const GLFormatBits* findGLFormatBits(GLenum internalFormat) {
  static const GLFormatBits table[] = {
      {GL_RGB, 8, 8, 8, 0},
      {GL_RGBA, 8, 8, 8, 8},
      {GL_RED, 8, 0, 0, 0},
      {GL_GREEN, 0, 8, 0, 0},
      {GL_BLUE, 0, 0, 8, 0},
      {GL_ALPHA, 0, 0, 0, 8},
      {GL_LUMINANCE, 8, 0, 0, 0},
      {GL_LUMINANCE_ALPHA, 8, 0, 0, 8},
      {GL_INTENSITY, 8, 0, 0, 0},
      {GL_RGB4, 4, 4, 4, 0},
      {GL_RGB5, 5, 5, 5, 0},
      {GL_RGB8, 8, 8, 8, 0},
      {GL_RGB10, 10, 10, 10, 0},
      {GL_RGB12, 12, 12, 12, 0},
      {GL_RGB16, 16, 16, 16, 0},
      {GL_R3_G3_B2, 3, 3, 2, 0},
      {GL_RGBA2, 2, 2, 2, 2},
      {GL_RGBA4, 4, 4, 4, 4},
      {GL_RGB5_A1, 5, 5, 5, 1},
      {GL_RGBA8, 8, 8, 8, 8},
      {GL_RGB10_A2, 10, 10, 10, 2},
      {GL_RGBA12, 12, 12, 12, 12},
      {GL_RGBA16, 16, 16, 16, 16},
      {GL_ALPHA4, 0, 0, 0, 4},
      {GL_ALPHA8, 0, 0, 0, 8},
      {GL_ALPHA12, 0, 0, 0, 12},
      {GL_ALPHA16, 0, 0, 0, 16},
      {GL_LUMINANCE4, 4, 0, 0, 0},
      {GL_LUMINANCE8, 8, 0, 0, 0},
      {GL_LUMINANCE12, 12, 0, 0, 0},
      {GL_LUMINANCE16, 16, 0, 0, 0},
      {GL_LUMINANCE4_ALPHA4, 4, 0, 0, 4},
      {GL_LUMINANCE6_ALPHA2, 6, 0, 0, 2},
      {GL_LUMINANCE8_ALPHA8, 8, 0, 0, 8},
      {GL_LUMINANCE12_ALPHA4, 12, 0, 0, 4},
      {GL_LUMINANCE12_ALPHA12, 12, 0, 0, 12},
      {GL_LUMINANCE16_ALPHA16, 16, 0, 0, 16},
      {GL_INTENSITY4, 4, 0, 0, 0},
      {GL_INTENSITY8, 8, 0, 0, 0},
      {GL_INTENSITY12, 12, 0, 0, 0},
      {GL_INTENSITY16, 16, 0, 0, 0},
  };
  for (const GLFormatBits& row : table) {
    if (row.format == internalFormat) return &row;
  }
  return nullptr;
}

void setDefaultGLState() {
  glClearColor(0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  // Fragments at equal depth pass too, so the same geometry can be drawn again over itself in a
  // further pass.
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // Clockwise polygons count as front faces, the reverse of OpenGL's default; with back-face
  // culling on, counter-clockwise ones disappear.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  // Set before the enable, because enabling at once copies the current colour into the tracked
  // material properties.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  if (glCaps.glActiveTextureARB) {
    // Counts down so that unit 0 is the active one afterwards; four units are visited as 3, 2, 1,
    // 0.
    for (int unit = glCaps.textureUnits - 1; unit >= 0; --unit) {
      glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
      // Together with the next call, this makes a unit's alpha the alpha of its constant colour,
      // once its environment mode is set to combine.
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB);
    }
  }
}

// Null when no GLX context is current; the pointer is meant for comparison only.
const void* currentContextIdentity() { return glXGetCurrentContext(); }

}  // namespace karvossa

// Texture-unit tracking and the texture-combiner stages of the model renderer.
#include "render/gl_caps.h"
#include "render/model_render_local.h"

namespace karvossa::model_draw {

namespace {

// Without the entry point this does nothing and the calls that follow reach the one unit there is.
void activeUnit(int unit) {
  if (glCaps.glActiveTextureARB) glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
}
// Coordinate arrays follow this client-side selector, not the one activeUnit sets, so both have to
// be switched.
void clientUnit(int unit) {
  if (glCaps.glClientActiveTextureARB) glCaps.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

}  // namespace

void Units::bind(int unit, GLenum target, GLuint name) {
  activeUnit(unit);
  UnitState& s = state[unit];
  // Fixed-function GL lets an enabled cube map take precedence over a 2D texture, so a former
  // target left on could hide the new one.
  if (s.target != 0 && s.target != target) glDisable(s.target);
  s.target = target;
  glEnable(target);
  glBindTexture(target, name);
}
void Units::bind(int unit, const Texture* texture) {
  // A null texture binds name 0 on GL_TEXTURE_2D, and the unit is still enabled and tracked.
  bind(unit, texture && texture->target ? texture->target : GL_TEXTURE_2D, texture ? texture->name : 0);
}
void Units::coordinates(int unit, GLint size, GLsizei stride, const void* pointer) {
  clientUnit(unit);
  // GL keeps the pointer and reads through it at draw time, so the coordinates must outlive the
  // draw call.
  glTexCoordPointer(size, GL_FLOAT, stride, pointer);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  state[unit].coordinates = true;
}
// GL derives these coordinates from the eye-space position and normal, so the draw must supply
// normals; the texture matrix then turns them by the orientation.
void Units::reflection(int unit, const Matrix3& orientation) {
  activeUnit(unit);
  for (GLenum coordinate : {GL_S, GL_T, GL_R}) glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_GEN_R);
  // GL matrices are stored by columns: each orientation column fills four entries, with no
  // translation.
  const GLfloat m[16] = {orientation.c0.x,
                         orientation.c0.y,
                         orientation.c0.z,
                         0,
                         orientation.c1.x,
                         orientation.c1.y,
                         orientation.c1.z,
                         0,
                         orientation.c2.x,
                         orientation.c2.y,
                         orientation.c2.z,
                         0,
                         0,
                         0,
                         0,
                         1};
  glMatrixMode(GL_TEXTURE);
  glMultMatrixf(m);
  glMatrixMode(GL_MODELVIEW);
  state[unit].generation = true;
  state[unit].textureMatrix = true;
}
void Units::translateTexture(int unit, float u, float v) {
  activeUnit(unit);
  glMatrixMode(GL_TEXTURE);
  // Multiplies onto the current matrix, so shifts add up until reset: 0.25 twice moves by 0.5.
  glTranslatef(u, v, 0);
  glMatrixMode(GL_MODELVIEW);
  state[unit].textureMatrix = true;
}
// Leaves the unit active, which combineRgb and combineAlpha rely on: they write to whichever unit
// is active, so call this first. The flag set here is also what makes reset restore the alpha
// combine.
void Units::combineMode(int unit, GLenum mode) {
  activeUnit(unit);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
  state[unit].combine = true;
}
// The colour is not tracked and survives reset, so a stage that reads GL_CONSTANT_ARB should set
// its own.
void Units::constant(int unit, float r, float g, float b, float a) {
  activeUnit(unit);
  const GLfloat colour[4] = {r, g, b, a};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
}

// Undoes what the flags record and skips untouched units, so units the hardware may lack are not
// addressed. The state is cleared on the way, which makes a second call, such as the destructor's,
// harmless.
void Units::reset() {
  for (int unit = static_cast<int>(state.size()) - 1; unit >= 0; --unit) {
    UnitState& s = state[unit];
    if (s.target == 0 && !s.coordinates && !s.generation && !s.textureMatrix && !s.combine) continue;
    activeUnit(unit);
    if (s.target != 0) {
      glBindTexture(s.target, 0);
      glDisable(s.target);
    }
    if (s.generation) {
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      glDisable(GL_TEXTURE_GEN_R);
    }
    if (s.textureMatrix) {
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
    }
    if (s.combine) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      // The alpha combine goes back to its default because later set-ups may rely on it. The RGB
      // stage can stay: GL_MODULATE ignores it and combineRgb rewrites it whole.
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    }
    if (s.coordinates) {
      clientUnit(unit);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    s = UnitState();
  }
  // Done even when no unit was tracked, since the calls above leave their own unit selected.
  activeUnit(0);
  clientUnit(0);
}

// Sets all three arguments, even those the function ignores, so nothing remains from an earlier
// stage. GL_INTERPOLATE_ARB yields a0 x a2 + a1 x (1 - a2): 0.8, 0.2 and 0.25 give 0.35.
void combineRgb(GLenum function, Arg a0, Arg a1, Arg a2) {
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, a0.source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, a0.operand);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, a1.source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, a1.operand);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, a2.source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, a2.operand);
}

void combineAlpha(GLenum source) {
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
}

}  // namespace karvossa::model_draw

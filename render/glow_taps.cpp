/*
 * Draws one blur step, four weighted samples of a texture over the viewport, as one multitextured
 * quad or as four blended ones. The constructor chooses once and, for the single quad, programs
 * the texture units; draw relies on that setup, and the destructor takes it down. The setup lives
 * in GL state rather than in the object, so the texture environments must stay untouched in
 * between. Unit 0 is the active one between calls.
 */
#include "render/glow_taps.h"

#include <GL/glext.h>

#include "render/gl_caps.h"
#include "render/texture.h"

namespace karvossa {

namespace {

constexpr int kTapUnits = 4;
// The unit that scales the mean of the taps by four times the primary colour.
constexpr int kScaleUnit = 4;

// Reached only where canMerge found the entry point; the four-quad path does without it.
void activeUnit(int unit) { glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit); }

void setGrey(float value) { glColor4f(value, value, value, 1); }

void setBlend(bool add) {
  if (add) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glDisable(GL_BLEND);
  }
}

// Unit k of the mean: the texture on unit 0, then the running mean of k taps moved toward tap k by 1 / (k + 1).
void setUpTapUnit(int unit) {
  activeUnit(unit);
  glDisable(GL_TEXTURE_2D);
  glEnable(Texture::RectangleTarget);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1);
  if (unit == 0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    return;
  }
  // INTERPOLATE gives source 0 x source 2 + source 1 x (1 - source 2).
  const float kept = static_cast<float>(unit) / static_cast<float>(unit + 1);
  // Units 1, 2 and 3 keep 1/2, 2/3 and 3/4 of what came before, so each tap ends at a quarter: the
  // first is 1/2 x 2/3 x 3/4 = 1/4.
  const float constant[4] = {kept, kept, kept, kept};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_CONSTANT_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_COLOR);
}

void setUpScaleUnit() {
  activeUnit(kScaleUnit);
  glDisable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
  // The primary colour is clamped to 1, so it could not carry 4 x grey for a weight above a
  // quarter. Scaling after the product can: 0.31 gives 1.24 times the mean.
  glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 4);
}

void emitCorner(float s, float t, const GlowTapOffset (&taps)[4], float x, float y) {
  // A vertex takes the coordinates current at its call, so the units are set before it.
  for (int unit = 0; unit < kTapUnits; ++unit)
    glCaps.glMultiTexCoord2fARB(GL_TEXTURE0_ARB + unit, s + taps[unit].s, t + taps[unit].t);
  glVertex2f(x, y);
}

}  // namespace

void drawGlowQuad(const GlowTexels& r, GlowTapOffset o) {
  glBegin(GL_QUADS);
  glTexCoord2f(r.left + o.s, r.top + o.t);
  glVertex2f(-1, 1);
  glTexCoord2f(r.right + o.s, r.top + o.t);
  glVertex2f(1, 1);
  glTexCoord2f(r.right + o.s, r.bottom + o.t);
  glVertex2f(1, -1);
  glTexCoord2f(r.left + o.s, r.bottom + o.t);
  glVertex2f(-1, -1);
  glEnd();
}

bool GlowTaps::canMerge() {
  // The scale unit has index 4, so at least five units are needed.
  return glCaps.hasTextureEnvCombine && glCaps.textureUnits > kScaleUnit && glCaps.glActiveTextureARB != nullptr &&
         glCaps.glMultiTexCoord2fARB != nullptr;
}

GlowTaps::GlowTaps() : merged_(canMerge()) {
  if (!merged_) return;
  for (int unit = 0; unit < kTapUnits; ++unit) setUpTapUnit(unit);
  setUpScaleUnit();
  activeUnit(0);
}

GlowTaps::~GlowTaps() {
  if (!merged_) return;
  // Unit 0 comes last and keeps its rectangle target enabled. The combine settings stay behind but
  // have no effect in modulate mode.
  for (int unit = kScaleUnit; unit > 0; --unit) {
    activeUnit(unit);
    glDisable(Texture::RectangleTarget);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  activeUnit(0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void GlowTaps::draw(GLuint level, const GlowTexels& r, const GlowTapOffset (&taps)[4], float grey, Blend blend) const {
  const bool firstReplaces = blend == Blend::FirstReplaces;
  if (!merged_) {
    glBindTexture(Texture::RectangleTarget, level);
    // The weight comes from multiplying the texture by this colour, so unit 0 must be in modulate
    // mode here.
    setGrey(grey);
    for (int k = 0; k < kTapUnits; ++k) {
      setBlend(k > 0 || !firstReplaces);
      drawGlowQuad(r, taps[k]);
    }
    setBlend(false);
    return;
  }
  for (int unit = 0; unit < kTapUnits; ++unit) {
    activeUnit(unit);
    glBindTexture(Texture::RectangleTarget, level);
  }
  // A quarter is the mean itself; any other weight goes through the scale unit.
  const bool scaled = grey != 0.25f;
  activeUnit(kScaleUnit);
  if (scaled) {
    // A unit takes part only with a target enabled and a usable texture bound, so the level is
    // bound although the combiner does not read it.
    glBindTexture(Texture::RectangleTarget, level);
    glEnable(Texture::RectangleTarget);
  } else {
    // With the scale unit off, the output of unit 3 is the final colour.
    glDisable(Texture::RectangleTarget);
  }
  activeUnit(0);
  setGrey(grey);
  setBlend(!firstReplaces);
  glBegin(GL_QUADS);
  emitCorner(r.left, r.top, taps, -1, 1);
  emitCorner(r.right, r.top, taps, 1, 1);
  emitCorner(r.right, r.bottom, taps, 1, -1);
  emitCorner(r.left, r.bottom, taps, -1, -1);
  glEnd();
  setBlend(false);
}

}  // namespace karvossa

/*
 * Shows a blast through two drawables that read one shared state: a halo in the glow pass and a
 * grey quad added over the window in the other. The effect list gets pointers to members of the
 * flash, so the flash must outlive their drawing.
 */
#include "weapons/screen_flash.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/draw_context.h"
#include "render/effect_list.h"
#include "weapons/glow_halo.h"
#include "world/world.h"

namespace karvossa {

ScreenFlash::ScreenFlash(World& world, Vector3 position_, float radius_, float brightness_, float duration_)
    : WorldObject(world),
      position(position_),
      radius(radius_),
      startTime(world.time()),
      brightness(brightness_),
      duration(duration_) {
  halo_.flash = this;
  screen_.flash = this;
}

void ScreenFlash::stepAfterCollision(float time) {
  if (time >= startTime + duration) delete this;
}

void ScreenFlash::collect(float, EffectList& list) {
  list.addTransparent(&halo_, position);
  // At the eye it sorts nearest, so it washes over everything else.
  list.addTransparent(&screen_, list.eye());
}

float ScreenFlash::washLevel(Vector3 eye, Vector3 eyeBack, float time) const {
  const Vector3 v = eye - position;
  const float dist = length(v);
  const float p = (time - startTime) / duration;
  float w = 1;
  if (dist >= radius) {
    // Looking straight at the blast gives 1. Otherwise the second term can win, falling from 1 at
    // the radius to 0 at twice that: facing away at 1.5 radii gives 0.5.
    w = std::max(dot(v, eyeBack) / dist, 1 - (dist - radius) / radius);
    // The negated test also turns NaN into 0.
    if (!(w > 0)) w = 0;
  }
  if (p > 0.5f) w *= 1 - (p - 0.5f) * 2;
  const float a = dist > 0 ? radius / dist : 1;
  // At 20 radii a is 0.05 and this leaves a quarter.
  if (a < 0.1f) w *= (10 * a) * (10 * a);
  return w * brightness * 0.9f + (1 - p) * 0.1f;
}

void ScreenFlash::Halo::drawGlow(const DrawContext& context) {
  const float p = (context.time - flash->startTime) / flash->duration;
  // The cube delays the fade: 0.5 at the start, still 0.4375 halfway.
  const float g = (1 - p * p * p) * 0.5f;
  glColor3f(1, 1, 1);
  glBlendFunc(GL_ONE, GL_ONE);
  drawGlowHalo(context.view, flash->position, flash->radius, Vector4(g, g, g, 1));
}

void ScreenFlash::Screen::draw(const DrawContext& context) {
  const float c = flash->washLevel(context.view.position, context.view.orientation.c2, context.time);
  glPushAttrib(GL_ENABLE_BIT);
  // It covers the window whatever lies in front.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_ONE, GL_ONE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // With both matrices at identity, the corners at -1 and 1 are the window's edges. Each stack is
  // popped in its own mode, ending in model-view mode.
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glColor3f(c, c, c);
  glBegin(GL_QUADS);
  glVertex2f(-1, 1);
  glVertex2f(1, 1);
  glVertex2f(1, -1);
  glVertex2f(-1, -1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

}  // namespace karvossa

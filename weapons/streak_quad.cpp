/*
 * Turns a head point and a velocity into a flat quad that faces the eye, and sends it to OpenGL as
 * one textured, additively blended streak. The blend and the texture are set before glBegin,
 * because OpenGL rejects such state changes inside the block.
 */
#include "weapons/streak_quad.h"

#include <GL/gl.h>

#include <cmath>

#include "weapons/effect_drawing.h"

namespace karvossa {

StreakQuad streakQuad(const View& eye, Vector3 head, Vector3 velocity, float halfWidth, float lengthFactor) {
  const Vector3 across = cross(head - eye.position, velocity);
  const float acrossSquared = lengthSquared(across);
  const Vector3 unitSide = acrossSquared > 1e-12f ? across / std::sqrt(acrossSquared) : Vector3(0, 1, 0);
  const Vector3 side = unitSide * halfWidth;
  // Perpendicular to both the side and the view direction, pointing the way the streak flies on
  // screen. It pushes each end out by up to halfWidth, so even a very slow streak can keep some
  // length.
  const Vector3 extension = cross(side, -eye.orientation.c2);
  const Vector3 tail = head - velocity * lengthFactor;
  return {head + side + extension, tail + side - extension, tail - side - extension, head - side + extension};
}

void emitStreak(const StreakQuad& quad) {
  static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(kCorners[i][0], kCorners[i][1]);
    glVertex3f(quad[i].x, quad[i].y, quad[i].z);
  }
}

void drawStreak(const View& eye, const TextureHandle& texture, Vector4 colour, Vector3 head, Vector3 velocity,
                float halfWidth, float lengthFactor) {
  useAdditiveBlend();
  bindEffectTexture(texture);
  glColor4f(colour.x, colour.y, colour.z, colour.w);
  glBegin(GL_QUADS);
  emitStreak(streakQuad(eye, head, velocity, halfWidth, lengthFactor));
  glEnd();
  unbindEffectTexture();
}

}  // namespace karvossa

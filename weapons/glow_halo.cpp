/*
 * Builds a disc in the plane of the eye's right and up axes, so it faces the view, and draws it as
 * one triangle fan. The distance to the eye sets both the number of rim segments and where the
 * centre goes.
 */
#include "weapons/glow_halo.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "base/fast_inverse_sqrt.h"

namespace karvossa {

int glowHaloSegments(float distanceSquared) {
  if (distanceSquared < 4000) return 32;
  if (distanceSquared >= 2560000) return 8;
  return 16;
}

GlowHaloFan glowHaloFan(const View& eye, Vector3 position, float radius) {
  const Vector3 toHalo = position - eye.position;
  const float distanceSquared = lengthSquared(toHalo);
  // An eye exactly at the halo has no direction to it: take the view direction.
  const Vector3 unit = distanceSquared > 0 ? toHalo * fastInverseSqrt(distanceSquared) : -eye.orientation.c2;
  GlowHaloFan fan;
  const float outside = radius + 0.5f;
  // With radius 2, an eye 10 away gets the centre 8 in front of it, and an eye 2.4 away gets it at
  // 0.5. At the limit of 2.5 both choices give 0.5, so the centre does not jump.
  fan.centre = distanceSquared >= outside * outside ? position - unit * radius : eye.position + unit * 0.5f;
  const int segments = glowHaloSegments(distanceSquared);
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  const Vector3 right = eye.orientation.c0 * radius;
  const Vector3 up = eye.orientation.c1 * radius;
  for (int i = 0; i <= segments; ++i) {
    // The last angle is set to 0 instead of a rounded full turn, so the fan closes without a gap.
    const float angle = i == segments ? 0 : -step * static_cast<float>(i);
    fan.rim.push_back(position + right * std::cos(angle) + up * std::sin(angle));
  }
  return fan;
}

void drawGlowHalo(const View& eye, Vector3 position, float radius, Vector4 colour) {
  const GlowHaloFan fan = glowHaloFan(eye, position, radius);
  glBlendFunc(GL_ONE, GL_ONE);
  glBegin(GL_TRIANGLE_FAN);
  glColor4f(colour.x, colour.y, colour.z, colour.w);
  glVertex3f(fan.centre.x, fan.centre.y, fan.centre.z);
  // Under one/one blending a black rim adds nothing, so the glow fades smoothly to its edge.
  glColor4f(0, 0, 0, 0);
  for (const Vector3& point : fan.rim) glVertex3f(point.x, point.y, point.z);
  glEnd();
}

}  // namespace karvossa

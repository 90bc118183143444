#include "world/intercept_point.h"

#include <cmath>

namespace karvossa {

Vector3 interceptPoint(Vector3 relative, Vector3 velocity, float projectileSpeed) {
  // |p + t v| = s t: a t^2 - 2 b t - |p|^2 = 0.
  const float a = projectileSpeed * projectileSpeed - lengthSquared(velocity);
  const float b = dot(relative, velocity);
  const float distanceSquared = lengthSquared(relative);
  const float discriminant = a * distanceSquared + b * b;
  if (discriminant >= 0) {
    const float root = std::sqrt(discriminant);
    // The earliest meeting in the form that neither cancels nor divides by a vanishing a, so equal speeds
    // give the meeting of a closing target rather than a division by zero.
    float t = -1;
    if (b <= 0) {
      if (root - b > 0) t = distanceSquared / (root - b);
    } else if (a > 0) {
      t = (b + root) / a;
    }
    if (t > 0 && std::isfinite(t)) return relative + velocity * t;
  }
  return relative + velocity;
}

}  // namespace karvossa

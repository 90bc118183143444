/*
 * Finds where a ray leaves a sphere, and takes the farthest such exit over a list of spheres.
 */
#include "campaign/clearance_ray.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

float distanceToClear(Vector3 direction, Vector3 centre, float clearance) {
  const float along = dot(centre, direction);
  if (along < 0) return 0;
  const float offAxisSquared = lengthSquared(direction * along - centre);
  if (offAxisSquared >= clearance * clearance) return 0;
  // Adds half the chord to the nearest approach: a centre 10 ahead and 3 off the ray with
  // clearance 5 gives 10 + 4 = 14.
  return along + std::sqrt(clearance * clearance - offAxisSquared);
}

float clearanceBetween(float first, float second) { return 1.5f * std::max(first, second) + 10 + first + second; }

float clearDistance(const std::vector<PlacedSphere>& placed, Vector3 direction, float radius) {
  float distance = 0;
  for (const PlacedSphere& sphere : placed)
    distance = std::max(distance, distanceToClear(direction, sphere.centre, clearanceBetween(radius, sphere.radius)));
  return distance;
}

}  // namespace karvossa

/*
 * Sphere collision for a body's own frame: the ray and overlap tests take the centre as the origin
 * and read only the stored radius.
 */
#include "world/sphere_shape.h"

#include "base/geometry.h"

namespace karvossa {

SphereShape::SphereShape(float radius) : CollisionShape(ShapeKind::Sphere) { setRadius(radius); }

void SphereShape::setRadius(float radius) {
  radius_ = radius;
  // A sphere without size gets no rotational response rather than an infinite one.
  bodyInverseInertia_ = Matrix3(radius > 0 ? 2.5f / radius : 0.0f);
}

bool SphereShape::rayHit(const Segment& segment, Vector3& point) const {
  const Vector3 direction = segment.end - segment.start;
  // A segment without length has no direction to intersect along, so it misses and leaves point
  // unchanged.
  if (!(lengthSquared(direction) > 0)) return false;
  Segment points;
  if (!intersectLineSphere({Vector3(), radius_}, {segment.start, direction}, points)) return false;
  point = points.start;
  return true;
}

bool SphereShape::sphereTest(const Sphere& sphere) const {
  const float reach = radius_ + sphere.radius;
  return reach * reach > lengthSquared(sphere.centre);
}

}  // namespace karvossa

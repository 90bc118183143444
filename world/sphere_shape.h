// A sphere of `radius` centred at the body origin (mines and small projectiles). Its inverse inertia is
// 2.5 / radius on the diagonal whatever the body's mass, as the collision response has always used it.
#pragma once

#include "world/collision_shape.h"

namespace karvossa {

class SphereShape : public CollisionShape {
 public:
  explicit SphereShape(float radius);

  // Also resets the inverse inertia; the kind stays.
  void setRadius(float radius);

  // The infinite line through the segment's points against the sphere: the entry point may lie before the
  // segment's start or beyond its end.
  bool rayHit(const Segment& segment, Vector3& point) const override;
  // Strict overlap: spheres that only touch do not count.
  bool sphereTest(const Sphere& sphere) const override;
};

}  // namespace karvossa

// The geometry and mass distribution of a rigid body, in body space: the origin is the body's centre of mass
// and the axes are the body's. A shape is owned by its ship, asteroid or race type and shared by every body of
// that type; bodies only point to it. No query changes a shape or throws.
#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

struct Sphere;

enum class ShapeKind : int32_t { Mesh = 0, Ellipsoid = 1, Sphere = 2 };

class CollisionShape {
 public:
  virtual ~CollisionShape() = default;
  CollisionShape(const CollisionShape&) = delete;
  CollisionShape& operator=(const CollisionShape&) = delete;

  // The segment's first point of contact; `point` (body space) is written only on a hit.
  virtual bool rayHit(const Segment& segment, Vector3& point) const = 0;
  // Whether the segment hits at all.
  virtual bool segmentTest(const Segment& segment) const;
  // Whether the sphere (body space) touches the shape.
  virtual bool sphereTest(const Sphere& sphere) const = 0;

  // Inverse inertia in body space with the mass already included; a body only turns it into world space.
  const Matrix3& bodyInverseInertia() const { return bodyInverseInertia_; }
  ShapeKind kind() const { return kind_; }
  // Bounding radius about the body origin.
  float getRadius() const { return radius_; }

 protected:
  explicit CollisionShape(ShapeKind kind) : kind_(kind) {}

  Matrix3 bodyInverseInertia_{0.0f};
  ShapeKind kind_;
  float radius_ = 0;
};

}  // namespace karvossa

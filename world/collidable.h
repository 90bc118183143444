// The face a rigid body shows to the collision tree: the leaves of the World's collision tree point to it.
//
// Queries take world-space arguments, move them into the body's space with its pose and ask the body's
// CollisionShape; hit points come back in world space.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class CollisionShape;
class Damageable;
class RigidBody;
struct Sphere;

class Collidable {
 public:
  virtual RigidBody& body() = 0;
  // Null only for the field-asteroid body between poses.
  virtual const CollisionShape* shape() const = 0;
  virtual Vector3 position() const = 0;
  virtual const Matrix3& orientation() const = 0;
  // The pose `span` seconds ahead, extrapolated from the current velocities.
  virtual void predictPose(float span, Vector3& position, Matrix3& orientation) const = 0;
  virtual bool isDynamic() const = 0;
  // The body's damage interface, or null for bodies that take no damage.
  virtual Damageable* damageable() = 0;
  // Closest hit of the segment on the body's shape at the current pose.
  virtual bool segmentHit(const Segment& segment, Vector3& hitPoint) const = 0;
  virtual bool segmentTest(const Segment& segment) const = 0;
  virtual bool sphereTest(const Sphere& sphere) const = 0;
  // The segment's start is tested with the previous pose and its end with the current one, so a bullet that
  // moved during the step is tested against the body's motion; the hit point is in the current pose.
  virtual bool sweptSegmentHit(const Segment& segment, Vector3& hitPoint) const = 0;

 protected:
  ~Collidable() = default;
};

}  // namespace karvossa

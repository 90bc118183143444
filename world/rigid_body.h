// A flight object that moves: collision shape, mass, pose, velocities, force and torque accumulators and timed
// forces, integrated once per World step of 1/30 s (semi-implicit Euler).
//
// A collidable body has a leaf in the World's collision tree (its Collidable, placed one step ahead in preStep)
// and one in the proximity tree (its BodyProxy, refreshed after each step). A body with the field-region flag
// keeps the asteroid field's cells populated around itself. The shape is shared with the body's type and not
// owned. A body without a shape does not integrate. Zero vectors and zero spans never put NaN or infinity into
// the state: normalisations fall back to fixed axes and zero lengths are skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "world/body_proxy.h"
#include "world/collidable.h"
#include "world/impulse.h"
#include "world/world_object.h"

namespace karvossa {

struct SphereTreeLeaf;

struct TimedForce {
  Vector3 force;
  Vector3 torque;
  float expiry = 0;  // simulation time; the force acts in steps before it
};

class RigidBody : public WorldObject, public Collidable {
 public:
  enum Flags : uint8_t { FieldRegion = 1 };
  enum Kind : int32_t { PlainKind = 0, ShipKind = 1, AsteroidKind = 2 };

  // A collidable body at `position` with identity orientation; `shape` must not be null. The field-region flag
  // takes effect only when the World has an asteroid field.
  RigidBody(World& world, Vector3 position, const CollisionShape* shape, bool fieldRegion);
  // A bare body: no shape, not collidable, zero state, mass 1 (the field-asteroid body).
  explicit RigidBody(World& world);
  ~RigidBody() override;

  // Timed forces into the accumulators, then the collision leaf one step ahead.
  void preStep(float time) override;
  // The integration.
  void stepAfterCollision(float time) override;

  virtual void applyImpulse(const Impulse& impulse);
  // Multiplied with the other body's value by the contact response.
  virtual float restitution() const;
  virtual float health() const;
  virtual Vector3 previousPosition() const;
  virtual const Matrix3& previousOrientation() const;
  virtual int32_t kind() const;

  // Collidable
  RigidBody& body() override { return *this; }
  const CollisionShape* shape() const override { return shape_; }
  Vector3 position() const override { return position_; }
  const Matrix3& orientation() const override { return orientation_; }
  void predictPose(float span, Vector3& position, Matrix3& orientation) const override;
  bool isDynamic() const override;
  Damageable* damageable() override;
  bool segmentHit(const Segment& segment, Vector3& hitPoint) const override;
  bool segmentTest(const Segment& segment) const override;
  bool sphereTest(const Sphere& sphere) const override;
  bool sweptSegmentHit(const Segment& segment, Vector3& hitPoint) const override;

  // Inserts the body into both trees (true) or takes it out (false); repeating a state does nothing.
  void setCollidable(bool collidable);
  // Moves the body outright (also its previous position and its field region); the tree leaves follow at the
  // next step.
  void setPosition(Vector3 position);
  // Turns the body outright (also its previous orientation); tells the camera when it follows this body.
  void setOrientation(const Matrix3& orientation);
  void setMass(float mass, float inverseMass);
  void setVelocity(Vector3 velocity) { velocity_ = velocity; }
  void setAngularVelocity(Vector3 angularVelocity) { angularVelocity_ = angularVelocity; }

  void addForce(Vector3 force) { force_ += force; }
  void addTorque(Vector3 torque) { torque_ += torque; }
  void addForceLocal(Vector3 force) { force_ += orientation_.transform(force); }
  void addTorqueLocal(Vector3 torque) { torque_ += orientation_.transform(torque); }
  // Acts from the next pre-step on, until `expiry`.
  void addTimedForce(Vector3 force, Vector3 torque, float expiry);

  Vector3 velocityAtPoint(Vector3 point) const;
  Vector3 positionAfter(float span) const { return position_ + velocity_ * span; }
  Matrix3 predictOrientation(float span) const;

  Vector3 velocity() const { return velocity_; }
  Vector3 angularVelocity() const { return angularVelocity_; }
  Vector3 force() const { return force_; }
  Vector3 torque() const { return torque_; }
  Vector3 forward() const { return -orientation_.c2; }
  float radius() const;
  float mass() const { return mass_; }
  float inverseMass() const { return invMass_; }
  const Matrix3& inverseInertiaWorld() const { return invInertiaWorld_; }
  const std::vector<TimedForce>& timedForces() const { return timedForces_; }
  bool isCollidable() const { return collisionLeaf_ != nullptr; }
  bool hasFieldRegion() const { return (flags_ & FieldRegion) != 0; }
  SphereTreeLeaf* collisionLeaf() const { return collisionLeaf_; }
  BodyProxy& proxy() { return proxy_; }
  const BodyProxy& proxy() const { return proxy_; }

 protected:
  // M * I^-1 * M^T with the current orientation and the shape's body-space inverse inertia.
  void updateInverseInertiaWorld();
  // The shape's closest hit of a body-space segment, in world space with the current pose.
  bool bodySegmentHit(const Segment& bodySegment, Vector3& hitPoint) const;

  const CollisionShape* shape_ = nullptr;
  float mass_ = 1;
  float invMass_ = 1;
  Vector3 position_;
  Vector3 previousPosition_;
  Vector3 velocity_;
  Vector3 force_;
  Matrix3 orientation_;
  Matrix3 previousOrientation_;
  Vector3 angularVelocity_;
  Vector3 torque_;
  Matrix3 invInertiaWorld_{0.0f};
  std::vector<TimedForce> timedForces_;
  SphereTreeLeaf* collisionLeaf_ = nullptr;
  BodyProxy proxy_;
  uint8_t flags_ = 0;
};

// Turns every column c of `orientation` into c + w x c and re-orthonormalises (a linearised rotation by w).
Matrix3 rotatedBy(const Matrix3& orientation, Vector3 w);

}  // namespace karvossa

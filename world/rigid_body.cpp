/*
 * Integrates a rigid body under forces and impulses and answers collision queries against its
 * shape. Within a step, preStep() has to come before stepAfterCollision(): the first adds the
 * timed forces to the accumulators and places the collision leaf, the second spends the
 * accumulators and advances the pose. The previous pose is kept beside the current one so that a
 * swept query can cover the motion between them. Queries run in body space, and a hit point is
 * carried back to world space.
 */
#include "world/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "world/asteroid_field.h"
#include "world/collision_shape.h"
#include "world/flight_camera.h"
#include "world/sphere_tree.h"
#include "world/world.h"

namespace karvossa {

Matrix3 rotatedBy(const Matrix3& orientation, Vector3 w) {
  // To first order only: w = (0, 0, 0.1) takes the column (1, 0, 0) to (1, 0.1, 0), of length
  // about 1.005. Without the orthonormalisation this stretch would build up step after step.
  Matrix3 turned(orientation.c0 + cross(w, orientation.c0), orientation.c1 + cross(w, orientation.c1),
                 orientation.c2 + cross(w, orientation.c2));
  turned.orthonormalize();
  return turned;
}

// At identity orientation the world inverse inertia equals the shape's body-space one, so it is
// copied without a rotation.
RigidBody::RigidBody(World& world, Vector3 position, const CollisionShape* shape, bool fieldRegion)
    : WorldObject(world),
      shape_(shape),
      position_(position),
      previousPosition_(position),
      invInertiaWorld_(shape ? shape->bodyInverseInertia() : Matrix3(0.0f)) {
  if (fieldRegion && world.asteroidField) flags_ |= FieldRegion;
  setCollidable(true);
  if (hasFieldRegion()) {
    const Sphere region{position_, radius()};
    world.asteroidField->activateRegion(region);
    world.asteroidField->removeInSphere(region);
  }
}

RigidBody::RigidBody(World& world) : WorldObject(world) {}

RigidBody::~RigidBody() {
  setCollidable(false);
  if (hasFieldRegion() && world().asteroidField) world().asteroidField->deactivateRegion(Sphere{position_, radius()});
}

float RigidBody::radius() const { return shape_ ? shape_->getRadius() : 0.0f; }

void RigidBody::setCollidable(bool collidable) {
  // isCollidable() looks at collisionLeaf_ alone, so both leaves have to be created and cleared
  // together.
  if (collidable == isCollidable()) return;
  World& w = world();
  if (collidable) {
    collisionLeaf_ = w.collisionTree.insert(position_, radius());
    // The two trees store different pointer types in `user`: a Collidable here, a BodyProxy in the
    // proximity tree. The cast matters because Collidable is the second base and its address can
    // differ from `this`.
    collisionLeaf_->user = static_cast<Collidable*>(this);
    proxy_.body = this;
    proxy_.leaf = w.proximityTree.insert(position_, radius());
    proxy_.leaf->user = &proxy_;
  } else {
    w.collisionTree.remove(collisionLeaf_);
    w.proximityTree.remove(proxy_.leaf);
    collisionLeaf_ = nullptr;
    proxy_.leaf = nullptr;
  }
}

void RigidBody::setPosition(Vector3 position) {
  // The region moves first, while position_ still holds the old centre. Setting both positions
  // afterwards keeps sweptSegmentHit() from sweeping across the jump.
  if (hasFieldRegion() && world().asteroidField) {
    world().asteroidField->moveRegion(Sphere{position_, radius()}, Sphere{position, radius()});
  }
  position_ = previousPosition_ = position;
}

void RigidBody::setOrientation(const Matrix3& orientation) {
  FlightCamera& camera = world().camera;
  // The camera needs the old frame, so it is told before previousOrientation_ is overwritten.
  if (camera.followedObject() == this) camera.onTargetFrameChanged(previousOrientation_, orientation);
  orientation_ = previousOrientation_ = orientation;
  updateInverseInertiaWorld();
}

void RigidBody::setMass(float mass, float inverseMass) {
  mass_ = mass;
  invMass_ = inverseMass;
  updateInverseInertiaWorld();
}

void RigidBody::updateInverseInertiaWorld() {
  if (!shape_) return;
  // The transpose stands for the inverse rotation, which holds only while orientation_ is
  // orthonormal.
  invInertiaWorld_ = orientation_ * shape_->bodyInverseInertia() * orientation_.transposed();
}

void RigidBody::addTimedForce(Vector3 force, Vector3 torque, float expiry) {
  timedForces_.push_back({force, torque, expiry});
}

void RigidBody::preStep(float time) {
  std::erase_if(timedForces_, [&](const TimedForce& timed) {
    // The negated comparison also drops a force whose expiry is NaN. A force expiring exactly at
    // `time` no longer acts.
    if (!(time < timed.expiry)) return true;
    force_ += timed.force;
    torque_ += timed.torque;
    return false;
  });
  if (collisionLeaf_) world().collisionTree.move(collisionLeaf_, position_ + velocity_ / 30.0f);
}

void RigidBody::stepAfterCollision(float) {
  if (!shape_) return;
  const float h = World::kStepLength;
  // Velocity changes before position, so the move already uses the new velocity: at rest with mass
  // 1, a force of 30 gives speed 1 and a move of 1/30 in this step.
  velocity_ += force_ * (h * invMass_);
  force_ = Vector3();
  angularVelocity_ += invInertiaWorld_.transform(torque_ * h);
  torque_ = Vector3();

  previousPosition_ = position_;
  position_ += velocity_ * h;
  if (hasFieldRegion() && world().asteroidField) {
    world().asteroidField->moveRegion(Sphere{previousPosition_, radius()}, Sphere{position_, radius()});
  }

  previousOrientation_ = orientation_;
  orientation_ = rotatedBy(orientation_, angularVelocity_ * h);
  updateInverseInertiaWorld();

  if (proxy_.leaf) {
    // The leaf covers two seconds of travel and more: at speed 10 and radius 5 its centre lies 20
    // ahead with radius 25, reaching from 5 behind the body to 45 ahead.
    const Vector3 ahead = velocity_ * 2.0f;
    SphereTree& tree = world().proximityTree;
    tree.move(proxy_.leaf, position_ + ahead);
    tree.resize(proxy_.leaf, radius() + length(ahead));
  }
}

void RigidBody::applyImpulse(const Impulse& impulse) {
  velocity_ += impulse.linear * invMass_;
  angularVelocity_ += invInertiaWorld_.transform(impulse.angular);
}

float RigidBody::restitution() const { return 1.0f; }

float RigidBody::health() const { return 0.0f; }

Vector3 RigidBody::previousPosition() const { return previousPosition_; }

const Matrix3& RigidBody::previousOrientation() const { return previousOrientation_; }

int32_t RigidBody::kind() const { return PlainKind; }

Vector3 RigidBody::velocityAtPoint(Vector3 point) const {
  // For example, a spin of (0, 0, 2) adds (0, 6, 0) at a point 3 units along x from the centre.
  return velocity_ + cross(angularVelocity_, point - position_);
}

Matrix3 RigidBody::predictOrientation(float span) const { return rotatedBy(orientation_, angularVelocity_ * span); }

void RigidBody::predictPose(float span, Vector3& position, Matrix3& orientation) const {
  position = positionAfter(span);
  orientation = predictOrientation(span);
}

bool RigidBody::isDynamic() const { return true; }

Damageable* RigidBody::damageable() { return nullptr; }

namespace {

Vector3 toBodySpace(Vector3 point, Vector3 position, const Matrix3& orientation) {
  return orientation.transformTransposed(point - position);
}

}  // namespace

bool RigidBody::segmentTest(const Segment& segment) const {
  if (!shape_) return false;
  return shape_->segmentTest(
      Segment(toBodySpace(segment.start, position_, orientation_), toBodySpace(segment.end, position_, orientation_)));
}

bool RigidBody::bodySegmentHit(const Segment& bodySegment, Vector3& hitPoint) const {
  Vector3 bodyPoint;
  // On a miss, or without a shape, hitPoint keeps the caller's value.
  if (!shape_ || !shape_->rayHit(bodySegment, bodyPoint)) return false;
  hitPoint = orientation_.transform(bodyPoint) + position_;
  return true;
}

bool RigidBody::segmentHit(const Segment& segment, Vector3& hitPoint) const {
  return bodySegmentHit(
      Segment(toBodySpace(segment.start, position_, orientation_), toBodySpace(segment.end, position_, orientation_)),
      hitPoint);
}

bool RigidBody::sweptSegmentHit(const Segment& segment, Vector3& hitPoint) const {
  // Each end is taken into the pose of its own time, giving the path relative to the body. If the
  // body moves from x = -2 to 2 past a point resting at 0, the body-space segment runs from 2 to
  // -2 and can hit.
  return bodySegmentHit(Segment(toBodySpace(segment.start, previousPosition_, previousOrientation_),
                                toBodySpace(segment.end, position_, orientation_)),
                        hitPoint);
}

bool RigidBody::sphereTest(const Sphere& sphere) const {
  if (!shape_) return false;
  return shape_->sphereTest(Sphere{toBodySpace(sphere.centre, position_, orientation_), sphere.radius});
}

}  // namespace karvossa

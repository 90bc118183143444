#include "world/field_asteroid_body.h"

namespace karvossa {

FieldAsteroidBody::FieldAsteroidBody(World& world) : RigidBody(world) {}

void FieldAsteroidBody::poseAs(const FieldAsteroid&) {
  velocity_ = Vector3();
  force_ = Vector3();
  torque_ = Vector3();
  timedForces_.clear();
}

void FieldAsteroidBody::stepAfterCollision(float) {}

void FieldAsteroidBody::applyImpulse(const Impulse& impulse) {
  RigidBody::applyImpulse(impulse);
  shape_ = nullptr;
}

}  // namespace karvossa

/*
 * Poses one shared rigid body as a field asteroid by overwriting its pose, motion, shape, mass and
 * pending forces, so nothing from the previous asteroid's collision carries over into the next.
 */
#include "world/field_asteroid_body.h"

#include <cfloat>
#include <cmath>

#include "world/asteroid_type.h"
#include "world/field_asteroid.h"
#include "world/world.h"

namespace karvossa {

void setAsteroidMass(RigidBody& body, const AsteroidType& type) {
  // The threshold keeps the division finite for a zero or tiny inverse mass; an inverse mass of
  // 0.5 gives mass 2.
  const float mass = std::fabs(type.inverseMass) < 1e-6f ? FLT_MAX : 1 / type.inverseMass;
  body.setMass(mass, type.inverseMass);
}

FieldAsteroidBody::FieldAsteroidBody(World& world) : RigidBody(world) {}

void FieldAsteroidBody::poseAs(const FieldAsteroid& asteroid) {
  position_ = previousPosition_ = asteroid.position();
  orientation_ = previousOrientation_ = asteroid.orientationAt(world().time());
  angularVelocity_ = asteroid.spin();
  velocity_ = Vector3();
  shape_ = asteroid.type().shape.get();
  setAsteroidMass(*this, asteroid.type());
  timedForces_.clear();
  force_ = Vector3();
  torque_ = Vector3();
}

void FieldAsteroidBody::stepAfterCollision(float) {}

void FieldAsteroidBody::applyImpulse(const Impulse& impulse) {
  RigidBody::applyImpulse(impulse);
  shape_ = nullptr;
}

}  // namespace karvossa

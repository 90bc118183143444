/*
 * Slows a loose asteroid down until it can return to the field, and draws it until then. A step
 * first checks that the asteroid is still in the active cells, then adds the push and braking
 * forces or rejoins, and only then runs the rigid body's own step. The pose, fade and distance
 * that drawing uses are stored by collect, which therefore has to run before it.
 */
#include "world/loose_asteroid.h"

#include <cmath>

#include "base/geometry.h"
#include "base/random.h"
#include "render/effect_list.h"
#include "render/render_parameters.h"
#include "world/asteroid_drawing.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid.h"
#include "world/field_asteroid_body.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Units per second squared.
constexpr float kBraking = 0.1f;
constexpr float kPushApart = 0.1f;
// Squared speeds: below the first the asteroid looks for field asteroids to push off, below the second it
// may rejoin the field.
constexpr float kSlowSquared = 0.01f;
// As plain speeds the two limits are 0.1 and 0.01 units per second.
constexpr float kRestSquared = 0.0001f;

}  // namespace

LooseAsteroid::LooseAsteroid(World& world, const AsteroidType& type, Vector3 position)
    : RigidBody(world, position, type.shape.get(), false), type_(&type) {
  setAsteroidMass(*this, type);
  Random& random = world.random();
  velocity_ = randomPointInBall(random);
  orientation_ = randomOrientation(random);
  angularVelocity_ = randomPointInBall(random);
  // The world-space inverse inertia depends on the orientation, which was just replaced.
  updateInverseInertiaWorld();
}

void LooseAsteroid::stepAfterCollision(float time) {
  AsteroidField* field = world().asteroidField.get();
  if (field) {
    if (!field->isActive(position_)) {
      // The members are gone after this, so the base step must not run.
      delete this;
      return;
    }
    const float speedSquared = lengthSquared(velocity_);
    if (speedSquared < kSlowSquared) {
      int overlaps = 0;
      AsteroidField::SphereQuery query;
      field->beginSphereQuery(query, Sphere{position_, radius()});
      while (FieldAsteroid* other = field->nextInSphere(query)) {
        ++overlaps;
        const Vector3 away = position_ - other->position();
        const float distance = length(away);
        // The factor mass_ makes the push an acceleration of 0.1 whatever the asteroid weighs.
        // Coinciding centres give no direction and so no push, but the overlap still prevents
        // rejoining.
        if (distance > 0) force_ += away * (kPushApart * mass_ / distance);
      }
      // A field asteroid keeps no velocity or forces, so rejoining waits until none that matter
      // are left.
      if (speedSquared < kRestSquared && overlaps == 0 && timedForces_.empty()) {
        // unspunBase takes out the rotation the spin accounts for by `time`, so the new field
        // asteroid has the present orientation now and spins on from it.
        field->addAsteroid(*type_, position_, unspunBase(orientation_, angularVelocity_, time), angularVelocity_);
        delete this;
        return;
      }
    }
    const float speed = std::sqrt(speedSquared);
    // A constant deceleration, independent of mass: braking alone stops an asteroid of speed 1 in
    // about 10 s.
    if (speed > 0) force_ -= velocity_ * (kBraking * mass_ / speed);
  }
  RigidBody::stepAfterCollision(time);
}

void LooseAsteroid::collect(float renderTime, EffectList& list) {
  const float span = renderTime - world().time();
  drawPosition_ = positionAfter(span);
  if (!list.isSphereVisible(drawPosition_, radius())) return;
  cameraDistanceSquared_ = lengthSquared(drawPosition_ - list.eye());
  alpha_ = asteroidFade(cameraDistanceSquared_);
  if (cameraDistanceSquared_ < viewFadeStartSquared) {
    list.addOpaque(this);
  } else if (cameraDistanceSquared_ < viewRangeSquared) {
    list.addTransparent(this, drawPosition_);
  } else {
    return;
  }
  drawOrientation_ = predictOrientation(span);
}

void LooseAsteroid::draw(const DrawContext& context) {
  drawAsteroidModel(*type_, drawPosition_, drawOrientation_, alpha_, cameraDistanceSquared_, context, false);
}

void LooseAsteroid::drawGlow(const DrawContext& context) {
  drawAsteroidModel(*type_, drawPosition_, drawOrientation_, alpha_, cameraDistanceSquared_, context, true);
}

}  // namespace karvossa

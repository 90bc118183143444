/*
 * Keeps an asteroid as a fixed position, a base orientation and a constant spin, and works out its
 * orientation from the absolute time whenever drawing or a hit test asks. For contacts it borrows
 * one body shared through the world: poseBody sets it up, the contact code acts on it, and
 * promoteIfHit reads the result back, so that must happen before another asteroid is posed. A hit
 * then leaves either a new spin or a loose body in its place.
 */
#include "world/field_asteroid.h"

#include <cfloat>
#include <cmath>

#include "base/geometry.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/render_parameters.h"
#include "world/asteroid_drawing.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid_body.h"
#include "world/loose_asteroid.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr float kStepBefore = 1.0f / 30.0f;

Segment toBody(const Segment& segment, Vector3 position, const Matrix3& orientation) {
  return {orientation.transformTransposed(segment.start - position),
          orientation.transformTransposed(segment.end - position)};
}

}  // namespace

// The angle grows from time zero: spin (0, 2, 0) at time 3 turns the base by 6 radians about y.
// Zero spin returns early because the axis would divide by zero.
Matrix3 spunOrientation(const Matrix3& base, Vector3 spin, float time) {
  const float rate = length(spin);
  if (!(rate > 0)) return base;
  return Matrix3::fromAxisAngle(rate * time, spin / rate) * base;
}

Matrix3 unspunBase(const Matrix3& orientation, Vector3 spin, float time) {
  return spunOrientation(orientation, spin, -time);
}

FieldAsteroid::FieldAsteroid(const AsteroidType& type, Vector3 position, Random& random)
    : position_(position), type_(&type) {
  // Spin is drawn before orientation; swapping the draws would change what the same random
  // sequence produces.
  spin_ = randomSignedVector(random) * type.maxSpin;
  const Matrix3 base = randomOrientation(random);
  baseUp_ = base.c1;
  baseRight_ = base.c0;
}

FieldAsteroid::FieldAsteroid(const AsteroidType& type, Vector3 position, const Matrix3& base, Vector3 spin)
    : position_(position), type_(&type), spin_(spin), baseUp_(base.c1), baseRight_(base.c0) {}

Matrix3 FieldAsteroid::orientationAt(float time) const { return spunOrientation(base(), spin_, time); }

float FieldAsteroid::radius() const { return type_->shape->getRadius(); }

Collidable& FieldAsteroid::poseBody(World& world) {
  world.fieldAsteroidBody->poseAs(*this);
  return *world.fieldAsteroidBody;
}

bool FieldAsteroid::promoteIfHit(Collidable& collidable) {
  RigidBody& body = collidable.body();
  const Vector3 newSpin = body.angularVelocity();
  if (newSpin != spin_) {
    // The base is re-expressed so that the asteroid keeps the orientation it has now.
    const float now = body.world().time();
    // Needs the old spin and base, so it comes before both are overwritten. With a new spin of 0.5
    // about y at time 10, the base is turned back 5 radians, which orientationAt(10) adds again.
    const Matrix3 base = unspunBase(orientationAt(now), newSpin, now);
    baseUp_ = base.c1;
    baseRight_ = base.c0;
    spin_ = newSpin;
  }
  // A speed of at most 0.1 with no timed force keeps the asteroid in the field, with only its spin
  // changed.
  if (lengthSquared(body.velocity()) <= 0.01f && body.timedForces().empty()) return false;
  auto* loose = new LooseAsteroid(body.world(), *type_, body.position());
  loose->setOrientation(body.orientation());
  loose->setAngularVelocity(body.angularVelocity());
  loose->setVelocity(body.velocity());
  for (const TimedForce& timed : body.timedForces()) loose->addTimedForce(timed.force, timed.torque, timed.expiry);
  return true;
}

void FieldAsteroid::collect(float, EffectList& list) {
  if (!list.isSphereVisible(position_, radius())) return;
  const float distanceSquared = lengthSquared(position_ - list.eye());
  if (distanceSquared < viewFadeStartSquared) {
    list.addOpaque(this);
  } else if (distanceSquared < viewRangeSquared) {
    // Between the two distances the asteroid is partly faded, so it goes in with its position;
    // from the outer one on it is left out.
    list.addTransparent(this, position_);
  }
}

void FieldAsteroid::drawAt(const DrawContext& context, bool glow) {
  const float distanceSquared = lengthSquared(position_ - context.view.position);
  drawAsteroidModel(*type_, position_, orientationAt(context.time), asteroidFade(distanceSquared), distanceSquared,
                    context, glow);
}

void FieldAsteroid::draw(const DrawContext& context) { drawAt(context, false); }

void FieldAsteroid::drawGlow(const DrawContext& context) { drawAt(context, true); }

bool FieldAsteroid::segmentTest(const Segment& segment, float time) const {
  return type_->shape->segmentTest(toBody(segment, position_, orientationAt(time)));
}

bool FieldAsteroid::segmentHit(const Segment& segment, float time, Vector3& hitPoint) const {
  const Matrix3 orientation = orientationAt(time);
  Vector3 bodyPoint;
  // On a miss hitPoint keeps its old value.
  if (!type_->shape->rayHit(toBody(segment, position_, orientation), bodyPoint)) return false;
  hitPoint = orientation.transform(bodyPoint) + position_;
  return true;
}

bool FieldAsteroid::sweptTest(const Segment& segment, float time, Vector3& hitPoint) const {
  const Matrix3 before = orientationAt(time - kStepBefore);
  const Matrix3 now = orientationAt(time);
  // Each end uses the orientation of its own moment, so the turn during the step becomes part of
  // the path: at 3 radians per second, that is 0.1 radian.
  const Segment bodySegment(before.transformTransposed(segment.start - position_),
                            now.transformTransposed(segment.end - position_));
  Vector3 bodyPoint;
  if (!type_->shape->rayHit(bodySegment, bodyPoint)) return false;
  hitPoint = now.transform(bodyPoint) + position_;
  return true;
}

}  // namespace karvossa

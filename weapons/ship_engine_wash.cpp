/*
 * Applies one engine flame to the bodies around it, at most once per think call. A tick turns the
 * burn from the ship's frame into the world, collects nearby bodies from the collision tree and
 * measures each centre against the flame. Bodies inside get force, torque and damage scaled by
 * strength, and every other body found still gets the steering message.
 */
#include "weapons/ship_engine_wash.h"

#include <algorithm>

#include "base/fast_inverse_sqrt.h"
#include "base/geometry.h"
#include "world/damageable.h"
#include "world/message.h"
#include "world/ship.h"
#include "world/ship_data.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr float kTick = 0.25f;

// The unit vector of (g.x / I00, g.y / I11, g.z / I22); zero when nothing is left.
Vector3 turningAxis(Vector3 g, const Matrix3& inverseInertia) {
  // A zero on the diagonal drops that component instead of dividing by it.
  const auto divide = [](float value, float diagonal) { return diagonal != 0 ? value / diagonal : 0.0f; };
  const Vector3 axis(divide(g.x, inverseInertia.c0.x), divide(g.y, inverseInertia.c1.y),
                     divide(g.z, inverseInertia.c2.z));
  const float squared = lengthSquared(axis);
  return squared > 0 ? axis * fastInverseSqrt(squared) : Vector3();
}

}  // namespace

// The random start within one tick spreads the work of several washes over different steps.
ShipEngineWash::ShipEngineWash(Ship& ship, const EngineBurn& burn)
    : WorldObject(ship.world()),
      ship_(&ship),
      burn_(&burn),
      nextTime_(ship.world().time() - kTick * ship.world().random().unsignedUnit()) {}

float ShipEngineWash::strength(float along, float flameLength) {
  if (flameLength <= 0) return 1;
  // Halfway along, k is 0.7 and the strength 0.49. The caller must clamp the distance, since the
  // square would rise again beyond 1.2 lengths.
  const float k = 1.2f - along / flameLength;
  return std::min(1.0f, k * k);
}

void ShipEngineWash::think(float time) {
  if (time <= nextTime_) return;
  // Advanced before use: the message and the force below both last until the next tick.
  nextTime_ += kTick;
  const Matrix3& frame = ship_->orientation();
  const Vector3 root = ship_->position() + frame.transform(burn_->position);
  const Vector3 across = frame.transform(burn_->majorAxis);
  const Vector3 up = frame.transform(burn_->minorAxis);
  const Vector3 flame = frame.transform(burn_->flameAxis);
  const float flameLength = burn_->flameLength;
  const float halfWidth = burn_->halfWidth;
  const float radius = burn_->flameRadius;
  const Message keepClear = Message::steerToPoint(root, burn_->boundingRadius, nextTime_);
  const Sphere query{root + flame * (flameLength / 2), 1.5f * burn_->boundingRadius};
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafInSphere(cursor, query)) {
    auto* collidable = static_cast<Collidable*>(leaf->user);
    RigidBody& body = collidable->body();
    if (&body == ship_) continue;
    const Vector3 d = collidable->position() - root;
    const float x = dot(d, across), y = dot(d, up), z = dot(d, flame);
    const float a = std::clamp(x, -halfWidth, halfWidth);
    const float c = std::clamp(z, 0.0f, std::max(flameLength, 0.0f));
    // (a, 0, c) is the flame point nearest to the body's centre. With halfWidth 4, x 6, y 1 and z
    // within the length, the squared distance is 4 + 1 = 5: inside for radius 3, outside for
    // radius 2.
    if ((x - a) * (x - a) + y * y + (z - c) * (z - c) < radius * radius) {
      const float k = strength(c, flameLength);
      // The axis turns the nose towards the flame's direction; a body already in line with it gets
      // no torque.
      const Vector3 torque = turningAxis(cross(body.forward(), flame), body.inverseInertiaWorld()) * (0.5f * k);
      body.addTimedForce(flame * (10 * k), torque, nextTime_);
      if (world().camera.followedObject() == &body) world().camera.addShake(0.01f * k, time, 0.1f, 0.25f, 0.1f);
      if (Damageable* target = collidable->damageable()) {
        DamageInfo info;
        info.amount = 3 * k;
        info.point = body.position();
        info.direction = flame;
        info.kind = DamageKind::Blast;
        info.attacker = ship_;
        target->takeDamage(info);
      }
    }
    body.handleMessage(keepClear);
  }
}

}  // namespace karvossa

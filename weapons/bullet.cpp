/*
 * Moves a bullet one step at a time and finds what it ran into. think calls advance, which tests
 * the flown segment against bodies first and field asteroids second, then warnAhead if nothing was
 * hit. A hit is recorded by setting spawnTime to -FLT_MAX, which hasHit reads; the bullet is not
 * deleted there but later, when its kind calls endLife or does the same itself. The flight voice
 * is held only near the camera and released at the latest by the destructor.
 */
#include "weapons/bullet.h"

#include <new>

#include "audio/audio_system.h"
#include "base/geometry.h"
#include "weapons/impact_spark.h"
#include "world/asteroid_field.h"
#include "world/body_proxy.h"
#include "world/damageable.h"
#include "world/field_asteroid.h"
#include "world/message.h"
#include "world/pilot_stats.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Squared distance from the camera within which a bullet is heard.
constexpr float kHearingDistanceSquared = 50;
// A bullet does not hit its own ship this long after it left it.
constexpr float kOwnerGrace = 0.1f;

}  // namespace

Vector3 hitDirection(Vector3 velocity) { return velocity.normalized(); }

Bullet::Bullet(World& world, Ship* ownerShip, float damage_)
    : WorldObject(world), spawnTime(world.time()), owner(ownerShip), damage(damage_) {
  const float now = world.time();
  // A random start within the past second keeps bullets fired together from all warning in the
  // same step. With now 10 and a draw of 0.3 the value is 9.7: the first think warns, and the next
  // warning is due at 10.7.
  nextWarningTime = now - world.random().unsignedUnit();
  if (PilotStats* stats = ownerShip ? ownerShip->pilotStats() : nullptr) {
    ++stats->shots;
    stats->lastShotTime = now;
    stats->damageFired += damage;
  }
}

Bullet::~Bullet() {
  if (flightVoice) audioSystem.stopVoice(flightVoice);
}

Ship* Bullet::getOwner() const { return owner.objectAs<Ship>(); }

void Bullet::think(float time) {
  if (advance(time)) warnAhead(time);
}

bool Bullet::advance(float time) {
  const Vector3 start = position;
  position += velocity * World::kStepLength;
  const Segment segment(start, position);
  // Asteroids are searched only when no body was hit. Either test moves position back to the hit
  // point.
  if (hitBody(time, segment, getOwner()) || hitFieldAsteroid(segment, time)) {
    // Set only after the hit is dealt with, because getDamage and the owner's grace time still
    // need the real age.
    spawnTime = -FLT_MAX;
    return false;
  }
  updateFlightSound();
  return true;
}

bool Bullet::hitBody(float time, const Segment& segment, Ship* ownerShip) {
  // Converted to the base type so that it compares with the bodies found; without an owner it is
  // null and matches none of them.
  const RigidBody* ownerBody = ownerShip;
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafOnSegment(cursor, segment)) {
    auto* collidable = static_cast<Collidable*>(leaf->user);
    RigidBody& body = collidable->body();
    // After the grace time the bullet can strike its own ship, which stops it but is dealt no
    // damage below.
    if (&body == ownerBody && time - spawnTime <= kOwnerGrace) continue;
    Vector3 hitPoint;
    if (!collidable->sweptSegmentHit(segment, hitPoint)) continue;
    // A body that takes no damage (a loose rock, the owner's own hull) is credited with the whole shot.
    float amount = getDamage(time);
    Damageable* target = collidable->damageable();
    if (target && &body != ownerBody) {
      DamageInfo info;
      info.amount = amount;
      info.point = hitPoint;
      info.direction = hitDirection(velocity);
      info.kind = DamageKind::Projectile;
      info.attacker = ownerShip;
      // The credit goes by what the target reports, not by what the bullet carried.
      amount = target->takeDamage(info);
    }
    if (ownerShip && creditsHits()) ownerShip->creditDamage(time, &body, amount);
    position = hitPoint;
    return true;
  }
  return false;
}

bool Bullet::hitFieldAsteroid(const Segment& segment, float time) {
  AsteroidField* field = world().asteroidField.get();
  if (!field) return false;
  const Vector3 middle = (segment.start + segment.end) * 0.5f;
  AsteroidField::SphereQuery query;
  // The radius is the whole length of the segment, though its ends are only half that from the
  // middle: a step of 4 searches a sphere of radius 4. The swept test then decides, and the first
  // asteroid it accepts ends the search.
  field->beginSphereQuery(query, {middle, length(segment.end - segment.start)});
  while (FieldAsteroid* asteroid = field->nextInSphere(query)) {
    Vector3 hitPoint;
    if (asteroid->sweptTest(segment, time, hitPoint)) {
      position = hitPoint;
      return true;
    }
  }
  return false;
}

void Bullet::updateFlightSound() {
  // 50 squared is about 7 units of distance. Beyond it the voice is given back, and a bullet that
  // comes near again gets a new one.
  if (lengthSquared(position - world().camera.position()) >= kHearingDistanceSquared) {
    if (flightVoice) audioSystem.stopVoice(flightVoice);
    flightVoice = nullptr;
    return;
  }
  if (!flightVoice) {
    SoundBuffer* sound = getFlightSound();
    if (!sound) return;
    flightVoice = audioSystem.createVoice(sound, 150, FlightSounds);
    // When no voice could be had, the next step within hearing tries again.
    if (!flightVoice) return;
    flightVoice->setReferenceDistance(0.5f);
  }
  flightVoice->setPositionVelocity(position, velocity);
}

bool Bullet::endLife(float time, float lifetime) {
  if (hasHit()) {
    try {
      new ImpactSpark(world(), position);
    } catch (const std::bad_alloc&) {
      // No spark when the pool is out of blocks; the bullet goes all the same.
    }
  } else if (!(age(time) > lifetime)) {
    return false;
  }
  // After true the caller must not touch the bullet again.
  delete this;
  return true;
}

float Bullet::fadeAlpha(float renderTime, float lifetime, float fadeSpan) const {
  const float left = lifetime - age(renderTime);
  // With lifetime 2, span 0.5 and age 1.8 there are 0.2 s left, so the alpha is 0.4. A span of 0
  // means no fade and avoids the division.
  return left < fadeSpan && fadeSpan > 0 ? left / fadeSpan : 1.0f;
}

void Bullet::warnAhead(float time) {
  if (nextWarningTime >= time) return;
  // Adding to the old due time, not to the present, keeps each bullet's random offset.
  nextWarningTime += 1.0f;
  const Message warning = Message::projectileWarning(position, velocity, 1.0f, nextWarningTime);
  const WorldObject* ownerObject = owner.object();
  const Segment ahead(position, position + velocity * 1.5f);
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().proximityTree.nextLeafOnSegment(cursor, ahead)) {
    RigidBody* body = static_cast<BodyProxy*>(leaf->user)->body;
    // The owner is compared as an object, so a bullet whose owner is gone warns every body it
    // finds.
    if (body && body != ownerObject) body->handleMessage(warning);
  }
}

}  // namespace karvossa

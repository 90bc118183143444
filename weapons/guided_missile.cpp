/*
 * Flies the missile: think moves it, and stepAfterCollision then either ends it or bends its
 * velocity for the next move. The steering adds a damped random wobble to a turn toward the
 * intercept point of whatever aimPoint picks on the target. Once the target is gone only a weaker
 * wobble remains. Both a hit and the end of its time go through explode, which deletes the
 * missile.
 */
#include "weapons/guided_missile.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/explosion.h"
#include "weapons/homing_bullet.h"
#include "weapons/smoke_trail.h"
#include "weapons/streak_quad.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/intercept_point.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

const HomingSpec& spec() { return sections::FighterMissile; }

}  // namespace

GuidedMissile::GuidedMissile(World& world, Ship* owner, Vector3 position_, Vector3 velocity_, Ship* target_)
    : Bullet(world, owner, spec().BulletDamage), target(target_), wobbleAmplitude(target_ ? 0.005f : 0.001f) {
  position = drawPosition = position_;
  velocity = velocity_;
  const SmokePoint trail{{}, {0.2f, 0.4f, 1.0f, 0.1f, 0.5f}};
  new SmokeTrail(*this, trail, {0.22f, 0.2f, 0.2f, 0.5f});
}

void GuidedMissile::aimPoint(const Ship& target, Vector3 from, Vector3& point, Vector3& pointVelocity) {
  point = target.position();
  pointVelocity = target.velocity();
  const auto& weapons = target.weapons();
  // Small ships and ships with fewer than two weapons are aimed at by their own position and
  // velocity.
  if (target.radius() < 5 || weapons.size() < 2) return;
  // A negative value means no mount found yet, so the first one is taken whatever its distance. If
  // no entry is a Weapon, the ship's position stays the aim.
  float nearest = -1;
  for (size_t i = 1; i < weapons.size(); ++i) {
    const auto* weapon = dynamic_cast<const Weapon*>(weapons[i].get());
    if (!weapon) continue;
    const Vector3 mount = weapon->mountPointNow();
    const float distanceSquared = lengthSquared(mount - from);
    if (nearest < 0 || distanceSquared < nearest) {
      nearest = distanceSquared;
      point = mount;
    }
  }
  // On a turning ship a mount moves differently from the ship's centre, so the lead has to use the
  // velocity at that point.
  if (nearest >= 0) pointVelocity = target.velocityAtPoint(point);
}

void GuidedMissile::stepAfterCollision(float time) {
  if (hasHit() || spawnTime + spec().BulletDuration < time) {
    explode();
    return;
  }
  // The offset follows a random velocity, and both lose 5% a step, so the wobble drifts instead of
  // jittering. The amplitude shrinks by 3% a step: from 0.005 it reaches its floor of 0.001 after
  // 53 steps.
  wobbleOffset = wobbleOffset * 0.95f + wobbleVelocity;
  wobbleVelocity = wobbleVelocity * 0.95f + randomSignedVector(world().random()) * wobbleAmplitude;
  wobbleAmplitude = std::max(0.97f * wobbleAmplitude, 0.001f);
  Vector3 turn = wobbleOffset * 0.2f;
  if (const Ship* ship = target.objectAs<Ship>()) {
    Vector3 point, pointVelocity;
    aimPoint(*ship, position, point, pointVelocity);
    const Vector3 intercept = interceptPoint(point - position, pointVelocity, spec().BulletSpeed);
    // The cross product of two unit vectors points along the turning axis and is as long as the
    // sine of the angle between them, so the correction fades as the missile lines up.
    turn = cross(velocity.normalized(), intercept.normalized()) + wobbleOffset;
  }
  const float turnLength = length(turn);
  // Limits the wobble and the correction together, keeping the axis and shortening only the size.
  if (turnLength > spec().BulletTurn) turn *= spec().BulletTurn / turnLength;
  velocity = turnedVelocity(velocity, turn, spec().BulletSpeed);
}

void GuidedMissile::explode() {
  auto* blast = new Explosion(world(), position, 1.0f, 0.5f, {1.0f, 0.7f, 0.5f}, DamageKind::Blast, 10, false);
  blast->setOwner(getOwner());
  playSoundAt(sharedShipMedia.missileExplosionSound.get(), position, 150, 15);
  // This must stay the last statement, and callers must return right after explode, because the
  // missile's members are gone.
  delete this;
}

SoundBuffer* GuidedMissile::getFlightSound() const { return sharedShipMedia.missileTravelSound.get(); }

void GuidedMissile::collect(float renderTime, EffectList& list) {
  drawPosition = position + velocity * (renderTime - world().time());
  list.addTransparent(this, drawPosition);
}

void GuidedMissile::draw(const DrawContext& context) {
  drawStreak(context.view, particleTexture, {1, 1, 1, 1}, drawPosition, velocity, 0.1f, 0.02f);
}

void GuidedMissile::drawGlow(const DrawContext& context) {
  drawStreak(context.view, particleTexture, {0.8f, 0.4f, 0.2f, 1.0f}, drawPosition, velocity, 0.1f, 0.03f);
}

}  // namespace karvossa

/*
 * Finds a target, aims ahead of it and shoots, either at once or after a charge. With a start
 * duration fire() only begins the charge, and stepAfterCollision() aims again and shoots when it
 * ends. shoot() makes the bullet and moves the next firing time on; the scatter gun adds follow-up
 * shells, released step by step. A target that fails the aiming checks is dropped, so the next
 * acquireTarget() call searches anew.
 */
#include "weapons/projectile_gun.h"

#include <new>

#include "base/geometry.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "weapons/glow_halo.h"
#include "weapons/shell_bullet.h"
#include "world/intercept_point.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

ProjectileGun::ProjectileGun(Ship& owner, const WeaponMount& mount, const GunSpec& spec, GunBullet bullet)
    : Weapon(owner, mount),
      spec_(&spec),
      bullet_(bullet),
      targetSearchTime_(owner.world().time() + owner.world().random().unsignedUnit()),
      burstShotsLeft_(spec.FireBurstCount) {}

ProjectileGun::ProjectileGun(Ship& owner, const WeaponMount& mount, const GunSpec& spec)
    : ProjectileGun(owner, mount, spec, GunBullet::Shell) {}

// homingSpec_ is set only here and createBullet() dereferences it, so a gun of the Homing kind
// must be built through this constructor.
ProjectileGun::ProjectileGun(Ship& owner, const WeaponMount& mount, const HomingSpec& spec, HomingKind kind)
    : ProjectileGun(owner, mount, spec, GunBullet::Homing) {
  homingSpec_ = &spec;
  homingKind_ = kind;
}

void ProjectileGun::fire(float time) {
  Random& random = world().random();
  Vector3 direction;
  // While a charge runs, fire() neither searches nor shoots; it only puts off the next attempt.
  if (charging_ || !acquireTarget(time, spec_->BulletSpeed, direction)) {
    nextFireTime = time + 0.5f + random.unsignedUnit();
    return;
  }
  if (spec_->StartDuration > 0.000001f) {
    charging_ = true;
    chargeStartTime_ = time;
    return;
  }
  shoot(time, direction);
}

bool ProjectileGun::acquireTarget(float time, float speed, Vector3& direction) {
  Ship* current = target.objectAs<Ship>();
  // A held target is weighed against others about once a second; a missing one is searched for on
  // every call.
  if (!current || time >= targetSearchTime_) {
    targetSearchTime_ = time + 1.0f;
    TargetQuery query;
    query.origin = worldPosition;
    query.projectileSpeed = speed;
    query.randomWeight = 0.1f;
    query.distanceWeight = 1.0f;
    query.direction = firingAxis();
    query.facingWeight = 0.3f;
    query.minFacing = mount().cosHalfCone;
    query.currentTarget = current;
    query.currentTargetDivisor = 1.0f;
    query.shooter = &owner();
    query.notTargetingFactor = 2.0f;
    const Team* team = owner().team();
    target.reset(team ? team->chooseTarget(query) : nullptr);
  }
  return aimAtTarget(time, speed, direction);
}

bool ProjectileGun::aimAtTarget(float, float speed, Vector3& direction) {
  const Ship* aimed = target.objectAs<Ship>();
  if (!aimed) return false;
  const Vector3 relative = aimed->position() - worldPosition;
  // The reach is how far a bullet flies in its lifetime: 2 s at speed 100 gives 200, so a target
  // 250 away is dropped. The segment test drops one hidden behind the gun's own ship.
  const float reach = spec_->BulletDuration * spec_->BulletSpeed;
  Vector3 unused;
  if (reach * reach < lengthSquared(relative) || owner().segmentHit({worldPosition, aimed->position()}, unused)) {
    target.reset();
    return false;
  }
  direction = interceptPoint(relative, aimed->velocity(), speed).normalized();
  // The cone is tested with the lead direction, so a target inside it is still refused when the
  // intercept lies outside.
  if (dot(firingAxis(), direction) >= mount().cosHalfCone) return true;
  target.reset();
  return false;
}

Vector3 ProjectileGun::spread(Vector3 direction) {
  Random& random = world().random();
  const float accuracy = spec_->FireAccuracy;
  direction.x += accuracy * random.signedUnit();
  direction.y += accuracy * random.signedUnit();
  direction.z += accuracy * random.signedUnit();
  return direction.normalized();
}

void ProjectileGun::shoot(float, Vector3 direction) {
  createBullet(spread(direction));
  nextFireTime += spec_->FireInterval;
  // The burst starts full and reloads after its pause.
  if (--burstShotsLeft_ <= 0) {
    nextFireTime += spec_->FireBurstPause;
    burstShotsLeft_ = spec_->FireBurstCount;
  }
}

void ProjectileGun::createBullet(Vector3 direction) {
  try {
    switch (bullet_) {
      case GunBullet::Shell:
        new ShellBullet(world(), owner(), worldPosition, direction, *spec_, ProjectileBulletSound);
        break;
      case GunBullet::ScatterShell:
        new ShellBullet(world(), owner(), worldPosition, direction, *spec_, ScatterBulletSound);
        break;
      case GunBullet::Homing:
        new HomingBullet(world(), owner(), worldPosition, direction, *homingSpec_, homingKind_);
        break;
    }
  } catch (const std::bad_alloc&) {
    // A full pool: the shot counts, no bullet flies.
  }
}

void ProjectileGun::stepAfterCollision(float time) {
  Weapon::stepAfterCollision(time);
  if (!charging_ || !(chargeStartTime_ + spec_->StartDuration < time)) return;
  Vector3 direction;
  // The target may have moved during the charge, so the aim is worked out again; if that fails,
  // the charge is spent without a shot.
  if (aimAtTarget(time, spec_->BulletSpeed, direction)) shoot(time, direction);
  charging_ = false;
}

void ProjectileGun::collect(float renderTime, EffectList& list) {
  if (!charging_) return;
  const Ship& ship = owner();
  const Vector3 shipPosition = ship.position() + ship.velocity() * (renderTime - world().time());
  glowPosition_ = shipPosition + ship.predictOrientation(renderTime - world().time()).transform(mount().position);
  if (!list.isSphereVisible(glowPosition_, spec_->StartPowerupRadius)) return;
  const float duration = spec_->StartDuration;
  // The glow grows linearly: 0.5 s into a 2 s charge with a radius of 3 it is 0.75.
  glowSize_ = duration > 0 ? (renderTime - chargeStartTime_) / duration * spec_->StartPowerupRadius : 0;
  list.addTransparent(this, glowPosition_);
}

void ProjectileGun::drawGlow(const DrawContext& context) {
  const Race& race = races[static_cast<size_t>(owner().type().race)];
  drawGlowHalo(context.view, glowPosition_, glowSize_, Vector4(race.beamFastColor, 1));
}

ScatterGun::ScatterGun(Ship& owner, const WeaponMount& mount, const ScatterSpec& spec)
    : ProjectileGun(owner, mount, spec, GunBullet::ScatterShell), scatterSpec_(&spec) {}

void ScatterGun::shoot(float time, Vector3 direction) {
  ProjectileGun::shoot(time, direction);
  if (!target.object()) return;
  // The volley comes on top of the first shell: a ScatterCount of 4 gives 5 in all.
  nextVolleyShotTime_ = time;
  volleyShotsLeft_ = scatterSpec_->ScatterCount;
}

void ScatterGun::stepAfterCollision(float time) {
  // The base step goes first, so a charged shot leaving in it can start its volley in the same
  // call.
  ProjectileGun::stepAfterCollision(time);
  if (time < disabledUntil) {
    volleyShotsLeft_ = 0;
    return;
  }
  Vector3 direction;
  // At most one volley shell leaves per step. A failed aim clears the target, which holds the rest
  // until there is a target again.
  if (volleyShotsLeft_ <= 0 || time < nextVolleyShotTime_ || !target.object() ||
      !aimAtTarget(time, levelSpec().BulletSpeed, direction)) {
    return;
  }
  // Calling createBullet() directly leaves the firing time and the burst count alone.
  createBullet(spread(direction));
  nextVolleyShotTime_ += scatterSpec_->ScatterInterval;
  --volleyShotsLeft_;
}

}  // namespace karvossa

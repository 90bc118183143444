/*
 * Splits a salvo in two: fire books it and pays one unit of the store, and stepAfterCollision
 * launches its missiles as their times come. salvoLeft and nextSalvoShot carry the salvo between
 * the two, and salvoTarget is asked again for each missile, so one salvo can follow a change of
 * target.
 */
#include "weapons/fighter_missile.h"

#include <new>

#include "weapons/guided_missile.h"
#include "world/controller.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"

namespace karvossa {

FighterMissile::FighterMissile(Ship& owner, const WeaponMount& mount)
    : FighterGun(owner, mount, sections::FighterMissile) {}

void FighterMissile::fire(float time) {
  if (missilesLeft < 1) return;
  nextSalvoShot = time;
  salvoLeft = levelSpec().FireBurstCount;
  --missilesLeft;
  nextFireTime += levelSpec().FireInterval;
}

void FighterMissile::stepAfterCollision(float time) {
  ProjectileGun::stepAfterCollision(time);
  if (salvoLeft <= 0 || time < nextSalvoShot) return;
  createBullet(firingAxis());
  playFireSound();
  --salvoLeft;
  // Counted from the booked time, not the current one, so a late step does not stretch the salvo.
  // At most one missile leaves per step.
  nextSalvoShot += levelSpec().FireBurstPause;
}

Ship* FighterMissile::salvoTarget() const {
  if (shipServices().isPlayerShip(owner())) {
    // The HUD hands its target out read-only; the missile only follows it.
    return dynamic_cast<Ship*>(shipServices().hudTarget());
  }
  Controller* pilot = owner().controller();
  return pilot ? pilot->currentTarget() : nullptr;
}

void FighterMissile::createBullet(Vector3 direction) {
  // Only the launch speed: the missile's own flight step then sets it to its full bullet speed.
  const Vector3 velocity = owner().velocity() + direction * (0.3f * levelSpec().BulletSpeed);
  try {
    new GuidedMissile(world(), &owner(), worldPosition, velocity, salvoTarget());
  } catch (const std::bad_alloc&) {
  }
}

SoundBuffer* FighterMissile::getFireSound() const { return sharedShipMedia.missileLaunchSound.get(); }

}  // namespace karvossa

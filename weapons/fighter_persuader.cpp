/*
 * Fires one PersuaderBullet per shot straight along the firing axis, carrying the gun's damage
 * multiplier. Each shot moves nextFireTime on by the level's interval, and getCharge shows the
 * reload against that same interval.
 */
#include "weapons/fighter_persuader.h"

#include <new>

#include "weapons/fighter_gun.h"
#include "weapons/persuader_bullet.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"
#include "world/ship_type.h"

namespace karvossa {

FighterPersuader::FighterPersuader(Ship& owner, const WeaponMount& mount)
    : ProjectileGun(owner, mount, sections::FighterPersuader, GunBullet::Shell) {}

float FighterPersuader::getCharge() const { return reloadFraction(*this, levelSpec().FireInterval); }

void FighterPersuader::fire(float) {
  // A failed allocation is swallowed inside createBullet, so the reload and the sound follow even
  // when no bullet was made.
  createBullet(firingAxis());
  nextFireTime += levelSpec().FireInterval;
  playObjectSound(soundPlaceOf(owner()), sharedShipMedia.photonSound.get(), Vector3(), 5.0f, false);
}

void FighterPersuader::createBullet(Vector3 direction) {
  try {
    new PersuaderBullet(world(), &owner(), worldPosition, direction, damageMultiplier);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace karvossa

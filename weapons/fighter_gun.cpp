/*
 * Fires single bolts and lets one gun make the sound for all guns of the same type and level on a
 * ship. fire launches a bolt, moves the reload time on and plays the sound; the disruptor keeps
 * that sequence and supplies its own bullet, sound and charge readout. The pointer from new is
 * dropped, so a gun neither tracks nor deletes its bolts.
 */
#include "weapons/fighter_gun.h"

#include <algorithm>
#include <new>

#include "weapons/disruptor_bullet.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr size_t kEarthRace = 1;

bool firstOfItsKind(const Ship& owner, const WeaponMount& mount) {
  // Relies on the new gun not being in the list yet, or it would match itself. The cast passes
  // over entries that are not a Weapon.
  for (const auto& earlier : owner.weapons()) {
    const auto* weapon = dynamic_cast<const Weapon*>(earlier.get());
    if (weapon && weapon->mount().weaponType == mount.weaponType && weapon->mount().level == mount.level) {
      return false;
    }
  }
  return true;
}

}  // namespace

FighterGun::FighterGun(Ship& owner, const WeaponMount& mount, const GunSpec& spec)
    : ProjectileGun(owner, mount, spec, GunBullet::Shell), isLead(firstOfItsKind(owner, mount)) {}

FighterGun::FighterGun(Ship& owner, const WeaponMount& mount, BoltKind bolt)
    : FighterGun(owner, mount, *boltLook(bolt).spec) {
  // Set in the body, since a delegating constructor can have no other initialisers.
  bolt_ = bolt;
}

void FighterGun::fire(float) {
  createBullet(firingAxis());
  nextFireTime += levelSpec().FireInterval;
  playFireSound();
}

void FighterGun::createBullet(Vector3 direction) {
  try {
    new BoltBullet(world(), &owner(), worldPosition, direction, damageMultiplier, bolt_);
  } catch (const std::bad_alloc&) {
    // A full pool: the shot counts, no bolt flies.
  }
}

SoundBuffer* FighterGun::getFireSound() const {
  switch (bolt_) {
    case BoltKind::Sawtooth:
      return sharedShipMedia.sawtoothGunsSound.get();
    case BoltKind::AdvAlpha:
      return sharedShipMedia.plutexShotSound.get();
    case BoltKind::AdvBeta:
      return sharedShipMedia.spearheadShotSound.get();
    case BoltKind::AdvGamma:
      return sharedShipMedia.rizorarShotSound.get();
    default:
      return races[kEarthRace].sounds[ProjectileFireSound].get();
  }
}

void FighterGun::playFireSound() {
  if (isLead) playObjectSound(soundPlaceOf(owner()), getFireSound(), Vector3(), 4.0f, false);
}

FighterDisruptor::FighterDisruptor(Ship& owner, const WeaponMount& mount)
    : FighterGun(owner, mount, sections::FighterDisruptor) {}

float FighterDisruptor::getCharge() const { return reloadFraction(*this, levelSpec().FireInterval); }

void FighterDisruptor::createBullet(Vector3 direction) {
  try {
    new DisruptorBullet(world(), &owner(), worldPosition, direction, damageMultiplier);
  } catch (const std::bad_alloc&) {
  }
}

SoundBuffer* FighterDisruptor::getFireSound() const { return sharedShipMedia.missileLaunchSound.get(); }

float reloadFraction(const Weapon& weapon, float fireInterval) {
  // With an interval of 4 and 1 s to wait the result is 0.75; an overdue shot gives a negative
  // wait, which is clamped to 0 and so yields 1. fireInterval must not be 0.
  const float wait = (weapon.nextFireTime - weapon.world().time()) / fireInterval;
  return 1 - std::max(wait, 0.0f);
}

}  // namespace karvossa

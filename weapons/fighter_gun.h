// The fighters' fixed guns: no target search and no spread, one bolt straight along the mount's axis whenever
// the pilot asks for fire, so the pilot aims with the whole ship. Among equal guns of one ship (same mount type
// and level) only the first built plays the fire sound, so a volley makes one sound.
#pragma once

#include "weapons/bolt_bullet.h"
#include "weapons/projectile_gun.h"

namespace karvossa {

class SoundBuffer;

class FighterGun : public ProjectileGun {
 public:
  // A gun of the bolt kind's section and look: the plain, sawtooth, overheat, advanced and alien race bolts.
  FighterGun(Ship& owner, const WeaponMount& mount, BoltKind bolt);

  void fire(float time) override;
  void createBullet(Vector3 direction) override;
  virtual SoundBuffer* getFireSound() const;
  void playFireSound();

  bool isLead;

 protected:
  // A gun whose class fires something other than bolts.
  FighterGun(Ship& owner, const WeaponMount& mount, const GunSpec& spec);

 private:
  BoltKind bolt_ = BoltKind::Fighter;
};

// The disruptor: a secondary gun whose bolt carries the weapon's damage multiplier as its damage.
class FighterDisruptor : public FighterGun {
 public:
  FighterDisruptor(Ship& owner, const WeaponMount& mount);

  bool isSecondary() const override { return true; }
  float getCharge() const override;
  void createBullet(Vector3 direction) override;
  SoundBuffer* getFireSound() const override;
};

// 1 when ready, falling to 0 right after a shot; below 0 while a weapons-off period holds the next shot back.
float reloadFraction(const Weapon& weapon, float fireInterval);

}  // namespace karvossa

// The fighter's missile launcher: a secondary weapon with a store of ten salvos. One fire request starts a
// salvo of FireBurstCount guided missiles, the first at once and the others FireBurstPause apart, at the
// player's locked target or the pilot's current one.
#pragma once

#include "weapons/fighter_gun.h"

namespace karvossa {

class FighterMissile : public FighterGun {
 public:
  static constexpr int kStore = 10;

  FighterMissile(Ship& owner, const WeaponMount& mount);

  void stepAfterCollision(float time) override;
  bool isSecondary() const override { return true; }
  bool isSecondaryReady() const override { return missilesLeft > 0 && canFire(); }
  float getCharge() const override { return static_cast<float>(missilesLeft) / kStore; }
  void fire(float time) override;
  void createBullet(Vector3 direction) override;
  SoundBuffer* getFireSound() const override;

  int32_t missilesLeft = kStore;
  int32_t salvoLeft = 0;
  float nextSalvoShot = 0;

 private:
  Ship* salvoTarget() const;
};

}  // namespace karvossa

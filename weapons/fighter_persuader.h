// The persuader: a secondary fighter gun of heavy bolts, each shot with its own sound.
#pragma once

#include "weapons/projectile_gun.h"

namespace karvossa {

class FighterPersuader : public ProjectileGun {
 public:
  FighterPersuader(Ship& owner, const WeaponMount& mount);

  bool isSecondary() const override { return true; }
  float getCharge() const override;
  void fire(float time) override;
  void createBullet(Vector3 direction) override;
};

}  // namespace karvossa

// The fighter's mine layer: a secondary weapon that drops up to five timed mines behind the ship, never
// refilled in a flight. The dropped mine warns the ships near it less urgently than a turret's.
#pragma once

#include "weapons/mine.h"
#include "weapons/weapon.h"

namespace karvossa {

class FighterMineBody : public Mine {
 public:
  FighterMineBody(World& world, const Race& race, Vector3 position);

  float warningWeight() const override { return 0.6f; }
};

class FighterMine : public Weapon {
 public:
  static constexpr int kStore = 5;

  using Weapon::Weapon;

  const WeaponSpec& getSpec() const override { return sections::FighterMine; }
  bool isSecondary() const override { return true; }
  bool isSecondaryReady() const override { return minesLeft > 0 && canFire(); }
  float getCharge() const override { return static_cast<float>(minesLeft) * 0.2f; }
  void fire(float time) override;

  int32_t minesLeft = kStore;
};

}  // namespace karvossa

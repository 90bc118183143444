// The mine weapons of the large ships. A launcher throws a mine toward a hostile ship in its range (or 100
// ahead on a fixed mount) with exactly the speed at which the mine's deceleration stops it at the aim point.
// The mine kind and its numbers come from the launcher's section.
#pragma once

#include "weapons/mine.h"
#include "weapons/weapon.h"

namespace karvossa {

class MineLauncher : public Weapon {
 public:
  MineLauncher(Ship& owner, const WeaponMount& mount, const MineSpec& spec, MineKind kind);

  const WeaponSpec& getSpec() const override { return levelSpec(); }
  void fire(float time) override;
  const MineSpec& levelSpec() const { return *spec_; }
  Mine* createMine(const Race& race, Vector3 position);

  // The velocity that carries a mine slowing by `slowdown` to a stop at `relative`; zero for a zero distance.
  static Vector3 launchVelocity(Vector3 relative, float slowdown);

 private:
  // The aim point, or false when there is nothing to aim at.
  bool aimPoint(Vector3& point);

  const MineSpec* spec_;
  MineKind kind_;
};

}  // namespace karvossa

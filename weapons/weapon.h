// The weapons that ships mount and pilots fire. A weapon is a flight object owned by its ship, which refers
// to it directly and deletes it.
#pragma once

#include "weapons/weapon_specs.h"
#include "world/mounted_weapon.h"

namespace karvossa {

class Ship;
struct WeaponMount;

// Weapon type numbers of a mount and of a ship type's weapon biases (0 to 10 index the biases).
enum class WeaponType : int {
  Projectile = 0,
  HomingWeak = 1,
  HomingStrong = 2,
  Scatter = 3,
  MineExplosive = 4,
  MineTimed = 5,
  MineCluster = 6,
  MineFreeze = 7,
  BeamFast = 8,
  BeamMedium = 9,
  BeamSlow = 10,
  Fighter = 11,  // the mount level selects the fighter weapon
  Random = 100,  // a random weapon of the mount's level
};

class Weapon : public MountedWeapon {
 public:
  using MountedWeapon::MountedWeapon;

  virtual const WeaponSpec& getSpec() const = 0;
};

// The weapon for a mount, registered with the ship's World, or null for a mount that cannot be built (the
// ship then has no weapon there).
Weapon* createWeapon(Ship& owner, const WeaponMount& mount);

}  // namespace karvossa

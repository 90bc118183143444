// The weapon catalogue: the numbers a mount stores for its weapon (they are written in the .ship files, so they
// never change), the levels of the weapon families, the fighter weapon a Fighter mount's level selects, the device
// a Device mount's level selects, and the weapon families a ship type weighs in ships.cfg. The weapons, the flight
// world, the data kit and the tests all name weapons through it.
#pragma once

#include <array>
#include <cstdint>

namespace karvossa {

// Weapon type numbers of a mount. A family added after the devices takes the next free number.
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
  Device = 12,   // the mount level selects the device
  Random = 100,  // a random weapon of the mount's level
};

// The levels of a family's mount (a type of kWeaponFamilies), named as the family's sections in weapons.cfg are
// (ProjectileLow is level 1); a Random mount's level picks its candidates on the same scale. No family has all.
enum class WeaponLevel : int {
  Low = 1,
  Medium = 2,
  High = 3,
  VeryHigh = 4,
  Extreme = 5,
  Ultra = 6,
  // The freeze mines name their levels by how long they hold a ship.
  Short = Low,
  Long = High,
};

// The fighter weapons, by the level of a Fighter mount.
enum class FighterWeapon : int {
  Gun = 1,  // paired on the Barracuda
  Persuader = 2,
  Sawtooth = 3,
  Aimed = 4,  // has a section but arms no weapon
  Disruptor = 5,
  Beam = 6,
  Mine = 7,
  Missile = 8,
  Overheat = 9,  // the machine gun
  AdvAlpha = 10,
  AdvBeta = 11,
  AdvGamma = 12,
  RizoRar = 13,
  Duzevadod = 14,
  Zurozaver = 15,
};

// The devices, by the level of a Device mount.
enum class DeviceWeapon : int {
  GravityWell = 1,
  ReflectorWall = 2,
};

// The weapon families of the large ships' mounts, in the order of their bias slots: a ship type weighs each one
// for a random mount by the key given here in ships.cfg's Weapons block. Each family's sections in weapons.cfg
// are its name and a level's (ProjectileLow). A family's slot is its place here, not its type number.
struct WeaponFamily {
  WeaponType type;
  const char* name;
  const char* biasKey;
};
inline constexpr std::array kWeaponFamilies = {
    WeaponFamily{WeaponType::Projectile, "Projectile", "ProjectileBias"},
    WeaponFamily{WeaponType::HomingWeak, "HomingWeak", "HomingWeakBias"},
    WeaponFamily{WeaponType::HomingStrong, "HomingStrong", "HomingStrongBias"},
    WeaponFamily{WeaponType::Scatter, "Scatter", "ScatterBias"},
    WeaponFamily{WeaponType::MineExplosive, "MineExplosive", "MineExplosiveBias"},
    WeaponFamily{WeaponType::MineTimed, "MineTimed", "MineTimedBias"},
    WeaponFamily{WeaponType::MineCluster, "MineCluster", "MineClusterBias"},
    WeaponFamily{WeaponType::MineFreeze, "MineFreeze", "MineFreezeBias"},
    WeaponFamily{WeaponType::BeamFast, "BeamFast", "BeamFastBias"},
    WeaponFamily{WeaponType::BeamMedium, "BeamMedium", "BeamMediumBias"},
    WeaponFamily{WeaponType::BeamSlow, "BeamSlow", "BeamSlowBias"},
};
inline constexpr int kWeaponBiasCount = static_cast<int>(kWeaponFamilies.size());

// Every family weighed 1, as a ship type whose Weapons block names none of them.
inline constexpr std::array<float, kWeaponBiasCount> kEvenWeaponBiases = [] {
  std::array<float, kWeaponBiasCount> biases{};
  biases.fill(1);
  return biases;
}();

// The bias slot of the family of that type number, or -1 for a number that is no family's.
constexpr int weaponBiasSlot(int32_t type) {
  for (int slot = 0; slot < kWeaponBiasCount; ++slot) {
    if (static_cast<int32_t>(kWeaponFamilies[static_cast<size_t>(slot)].type) == type) return slot;
  }
  return -1;
}

// The numbers a mount stores.
constexpr int32_t weaponNumber(WeaponType type) { return static_cast<int32_t>(type); }
constexpr int32_t weaponLevel(WeaponLevel level) { return static_cast<int32_t>(level); }
constexpr int32_t weaponLevel(FighterWeapon weapon) { return static_cast<int32_t>(weapon); }
constexpr int32_t weaponLevel(DeviceWeapon device) { return static_cast<int32_t>(device); }

}  // namespace karvossa

// The weapon catalogue: the numbers a mount stores for its weapon (they are written in the .ship files, so they
// never change), the levels of the weapon families, the fighter weapon a Fighter mount's level selects, the device
// a Device mount's level selects, and the weapon families a ship type weighs in ships.cfg. The weapons, the flight
// world, the data kit and the tests all name weapons through it.
#pragma once

#include <cstdint>

namespace karvossa {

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
  Device = 12,   // the mount level selects the device
  Random = 100,  // a random weapon of the mount's level
};

// The levels of a family's mount (types 0 to 10), named as the family's sections in weapons.cfg are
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

// The families a ship type weighs for a random mount, by type number, with their keys in ships.cfg's Weapons block.
inline constexpr int kWeaponBiasCount = 11;
inline constexpr const char* kWeaponBiasKeys[kWeaponBiasCount] = {
    "ProjectileBias",  "HomingWeakBias", "HomingStrongBias", "ScatterBias",    "MineExplosiveBias", "MineTimedBias",
    "MineClusterBias", "MineFreezeBias", "BeamFastBias",     "BeamMediumBias", "BeamSlowBias"};

// The numbers a mount stores.
constexpr int32_t weaponNumber(WeaponType type) { return static_cast<int32_t>(type); }
constexpr int32_t weaponLevel(WeaponLevel level) { return static_cast<int32_t>(level); }
constexpr int32_t weaponLevel(FighterWeapon weapon) { return static_cast<int32_t>(weapon); }
constexpr int32_t weaponLevel(DeviceWeapon device) { return static_cast<int32_t>(device); }

}  // namespace karvossa

#include "weapons/weapon_factory.h"

#include <array>
#include <new>
#include <string>

#include "core/log.h"
#include "weapons/aniwer_gravity.h"
#include "weapons/beam_gun.h"
#include "weapons/fighter_beam.h"
#include "weapons/fighter_gun.h"
#include "weapons/fighter_mine.h"
#include "weapons/fighter_missile.h"
#include "weapons/fighter_overheat.h"
#include "weapons/fighter_persuader.h"
#include "weapons/mine_launcher.h"
#include "weapons/paired_fighter_gun.h"
#include "weapons/projectile_gun.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

namespace s = sections;

constexpr int32_t kBarracudaTypeId = 4;

constexpr WeaponChoice choice(WeaponType type, int32_t level) { return {weaponNumber(type), level}; }

// What a random mount of each level may become.
constexpr std::array<WeaponChoice, 8> kLevel1 = {
    choice(WeaponType::Projectile, 1), choice(WeaponType::Projectile, 2),    choice(WeaponType::HomingWeak, 1),
    choice(WeaponType::HomingWeak, 2), choice(WeaponType::MineExplosive, 1), choice(WeaponType::MineExplosive, 2),
    choice(WeaponType::MineFreeze, 1), choice(WeaponType::BeamFast, 1)};
constexpr std::array<WeaponChoice, 11> kLevel2 = {
    choice(WeaponType::Projectile, 3),    choice(WeaponType::Projectile, 4),   choice(WeaponType::HomingWeak, 3),
    choice(WeaponType::HomingWeak, 4),    choice(WeaponType::HomingStrong, 1), choice(WeaponType::Scatter, 1),
    choice(WeaponType::MineExplosive, 3), choice(WeaponType::MineTimed, 2),    choice(WeaponType::MineFreeze, 2),
    choice(WeaponType::BeamFast, 2),      choice(WeaponType::BeamMedium, 1)};
constexpr std::array<WeaponChoice, 10> kLevel3 = {
    choice(WeaponType::HomingStrong, 2), choice(WeaponType::HomingStrong, 3),  choice(WeaponType::Scatter, 2),
    choice(WeaponType::Scatter, 3),      choice(WeaponType::MineExplosive, 4), choice(WeaponType::MineTimed, 3),
    choice(WeaponType::MineCluster, 2),  choice(WeaponType::MineFreeze, 3),    choice(WeaponType::BeamFast, 3),
    choice(WeaponType::BeamMedium, 2)};
constexpr std::array<WeaponChoice, 4> kLevel4 = {choice(WeaponType::HomingStrong, 4),
                                                 choice(WeaponType::MineCluster, 3), choice(WeaponType::BeamMedium, 3),
                                                 choice(WeaponType::BeamSlow, 4)};
constexpr std::array<WeaponChoice, 3> kLevel5 = {choice(WeaponType::MineTimed, 5), choice(WeaponType::BeamSlow, 5),
                                                 choice(WeaponType::BeamSlow, 6)};

// The section of a family's level, or null for a level the family lacks.
template <class Spec, size_t N>
Spec* levelOf(const std::array<Spec*, N>& levels, int32_t level) {
  return level >= 1 && level <= static_cast<int32_t>(N) ? levels[static_cast<size_t>(level - 1)] : nullptr;
}

Weapon* buildGun(Ship& owner, const WeaponMount& mount, WeaponType type, int32_t level) {
  switch (type) {
    case WeaponType::Projectile: {
      const std::array levels = {&s::ProjectileLow, &s::ProjectileMedium, &s::ProjectileHigh, &s::ProjectileVeryHigh};
      GunSpec* spec = levelOf(levels, level);
      return spec ? new ProjectileGun(owner, mount, *spec) : nullptr;
    }
    case WeaponType::HomingWeak:
    case WeaponType::HomingStrong: {
      const bool weak = type == WeaponType::HomingWeak;
      const std::array weakLevels = {&s::HomingWeakLow, &s::HomingWeakMedium, &s::HomingWeakHigh,
                                     &s::HomingWeakVeryHigh};
      const std::array strongLevels = {&s::HomingStrongLow, &s::HomingStrongMedium, &s::HomingStrongHigh,
                                       &s::HomingStrongVeryHigh};
      HomingSpec* spec = levelOf(weak ? weakLevels : strongLevels, level);
      if (!spec) return nullptr;
      return new ProjectileGun(owner, mount, *spec, weak ? HomingKind::Weak : HomingKind::Strong);
    }
    case WeaponType::Scatter: {
      const std::array levels = {&s::ScatterLow, &s::ScatterMedium, &s::ScatterHigh};
      ScatterSpec* spec = levelOf(levels, level);
      return spec ? new ScatterGun(owner, mount, *spec) : nullptr;
    }
    default:
      return nullptr;
  }
}

Weapon* buildBeam(Ship& owner, const WeaponMount& mount, WeaponType type, int32_t level) {
  switch (type) {
    case WeaponType::BeamFast: {
      const std::array levels = {&s::BeamFastLow, &s::BeamFastMedium, &s::BeamFastHigh};
      PulseBeamSpec* spec = levelOf(levels, level);
      return spec ? new BeamFastGun(owner, mount, *spec) : nullptr;
    }
    case WeaponType::BeamMedium: {
      const std::array levels = {&s::BeamMediumLow, &s::BeamMediumMedium, &s::BeamMediumHigh};
      BeamSpec* spec = levelOf(levels, level);
      return spec ? new BeamMediumGun(owner, mount, *spec) : nullptr;
    }
    case WeaponType::BeamSlow: {
      // The slow beams start at level 4.
      const std::array<ElectricBeamSpec*, 6> levels = {
          nullptr, nullptr, nullptr, &s::BeamSlowVeryHigh, &s::BeamSlowExtreme, &s::BeamSlowUltra};
      ElectricBeamSpec* spec = levelOf(levels, level);
      return spec ? new BeamSlowGun(owner, mount, *spec) : nullptr;
    }
    default:
      return nullptr;
  }
}

Weapon* buildDevice(Ship& owner, const WeaponMount& mount, DeviceWeapon device) {
  switch (device) {
    case DeviceWeapon::GravityWell:
      return new AniwerGravity(owner, mount);
    case DeviceWeapon::ReflectorWall:
      return new ReymReflectorWall(owner, mount);
    default:
      return nullptr;
  }
}

Weapon* buildMineLauncher(Ship& owner, const WeaponMount& mount, WeaponType type, int32_t level) {
  MineSpec* spec = nullptr;
  MineKind kind = MineKind::Explosive;
  switch (type) {
    case WeaponType::MineExplosive:
      spec = levelOf(
          std::array{&s::MineExplosiveLow, &s::MineExplosiveMedium, &s::MineExplosiveHigh, &s::MineExplosiveVeryHigh},
          level);
      break;
    case WeaponType::MineTimed:
      // The timed mines have no low level and no very high one.
      spec = levelOf(
          std::array<MineSpec*, 5>{nullptr, &s::MineTimedMedium, &s::MineTimedHigh, nullptr, &s::MineTimedExtreme},
          level);
      kind = MineKind::Timed;
      break;
    case WeaponType::MineCluster:
      spec = levelOf(std::array<MineSpec*, 3>{nullptr, &s::MineClusterMedium, &s::MineClusterHigh}, level);
      kind = MineKind::Cluster;
      break;
    case WeaponType::MineFreeze:
      spec = levelOf(std::array{&s::MineFreezeShort, &s::MineFreezeMedium, &s::MineFreezeLong}, level);
      kind = MineKind::Freeze;
      break;
    default:
      break;
  }
  return spec ? new MineLauncher(owner, mount, *spec, kind) : nullptr;
}

Weapon* buildFighterWeapon(Ship& owner, const WeaponMount& mount, FighterWeapon weapon) {
  switch (weapon) {
    case FighterWeapon::Gun:
      if (owner.type().id == kBarracudaTypeId) return new PairedFighterGun(owner, mount);
      return new FighterGun(owner, mount, BoltKind::Fighter);
    case FighterWeapon::Persuader:
      return new FighterPersuader(owner, mount);
    case FighterWeapon::Sawtooth:
      return new FighterGun(owner, mount, BoltKind::Sawtooth);
    case FighterWeapon::Disruptor:
      return new FighterDisruptor(owner, mount);
    case FighterWeapon::Beam:
      return new FighterBeam(owner, mount);
    case FighterWeapon::Mine:
      return new FighterMine(owner, mount);
    case FighterWeapon::Missile:
      return new FighterMissile(owner, mount);
    case FighterWeapon::Overheat:
      return new FighterOverheat(owner, mount);
    case FighterWeapon::AdvAlpha:
      return new FighterGun(owner, mount, BoltKind::AdvAlpha);
    case FighterWeapon::AdvBeta:
      return new FighterGun(owner, mount, BoltKind::AdvBeta);
    case FighterWeapon::AdvGamma:
      return new FighterGun(owner, mount, BoltKind::AdvGamma);
    case FighterWeapon::RizoRar:
      return new FighterGun(owner, mount, BoltKind::RizoRar);
    case FighterWeapon::Duzevadod:
      return new FighterGun(owner, mount, BoltKind::Duzevadod);
    case FighterWeapon::Zurozaver:
      return new FighterGun(owner, mount, BoltKind::Zurozaver);
    default:
      // Level 4 and the levels past the last select no weapon.
      return nullptr;
  }
}

Weapon* buildWeapon(Ship& owner, const WeaponMount& mount, int32_t type, int32_t level) {
  const auto kind = static_cast<WeaponType>(type);
  switch (kind) {
    case WeaponType::Projectile:
    case WeaponType::HomingWeak:
    case WeaponType::HomingStrong:
    case WeaponType::Scatter:
      return buildGun(owner, mount, kind, level);
    case WeaponType::MineExplosive:
    case WeaponType::MineTimed:
    case WeaponType::MineCluster:
    case WeaponType::MineFreeze:
      return buildMineLauncher(owner, mount, kind, level);
    case WeaponType::BeamFast:
    case WeaponType::BeamMedium:
    case WeaponType::BeamSlow:
      return buildBeam(owner, mount, kind, level);
    case WeaponType::Fighter:
      return buildFighterWeapon(owner, mount, static_cast<FighterWeapon>(level));
    case WeaponType::Device:
      return buildDevice(owner, mount, static_cast<DeviceWeapon>(level));
    default:
      return nullptr;
  }
}

}  // namespace

std::span<const WeaponChoice> randomWeaponCandidates(int32_t level) {
  switch (level) {
    case 1:
      return kLevel1;
    case 2:
      return kLevel2;
    case 3:
      return kLevel3;
    case 4:
      return kLevel4;
    case 5:
      return kLevel5;
    default:
      return {};
  }
}

bool drawRandomWeapon(const ShipType& type, int32_t level, Random& random, WeaponChoice& choice) {
  const std::span<const WeaponChoice> candidates = randomWeaponCandidates(level);
  if (candidates.empty()) return false;
  const auto& biases = type.params.weaponBiases;
  float sum = 0;
  for (const WeaponChoice& candidate : candidates) sum += biases[static_cast<size_t>(candidate.type)];
  if (sum <= 0.000001f) {
    postScreenMessage("There are no available level " + std::to_string(level) + " weapons for " + type.name);
    choice = candidates[random.next() % candidates.size()];
    return true;
  }
  const float mark = static_cast<float>(random.next()) * sum * 0x1p-32f;
  float running = 0;
  choice = candidates.back();
  for (const WeaponChoice& candidate : candidates) {
    running += biases[static_cast<size_t>(candidate.type)];
    if (running > mark) {
      choice = candidate;
      break;
    }
  }
  return true;
}

Weapon* createWeapon(Ship& owner, const WeaponMount& mount) {
  WeaponMount built = mount;
  WeaponChoice choice{mount.weaponType, mount.level};
  if (choice.type == weaponNumber(WeaponType::Random)) {
    if (!drawRandomWeapon(owner.type(), mount.level, owner.world().random(), choice)) return nullptr;
    built.weaponType = choice.type;
    built.level = choice.level;
  }
  try {
    return buildWeapon(owner, built, choice.type, choice.level);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace karvossa

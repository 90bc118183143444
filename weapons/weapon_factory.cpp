/*
 * Turns a mount's type and level numbers into a new weapon object, or null when no weapon matches.
 * createWeapon first replaces a random mount's numbers by a drawn candidate, then buildWeapon
 * picks a builder by type, and the builder picks the class and its spec section by level. For
 * fighter weapons and devices the level number selects the weapon itself. The draw takes its
 * candidates from fixed tables by mount level and weighs them with the ship type's biases.
 */
#include "weapons/weapon_factory.h"

#include <array>
#include <initializer_list>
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

using enum WeaponLevel;

// Stores the enums as the plain numbers a mount carries, so a drawn choice can be written straight
// into the mount.
constexpr WeaponChoice choice(WeaponType type, WeaponLevel level) { return {weaponNumber(type), weaponLevel(level)}; }

// What a random mount of each level, 1 to 5, may become. A level's candidates reach above the family level of
// the same number: a level-1 mount may draw ProjectileMedium.
constexpr std::array<WeaponChoice, 8> kLevel1Candidates = {
    choice(WeaponType::Projectile, Low),    choice(WeaponType::Projectile, Medium),
    choice(WeaponType::HomingWeak, Low),    choice(WeaponType::HomingWeak, Medium),
    choice(WeaponType::MineExplosive, Low), choice(WeaponType::MineExplosive, Medium),
    choice(WeaponType::MineFreeze, Short),  choice(WeaponType::BeamFast, Low)};
// A family listed at two levels takes its bias twice. With equal biases HomingWeak is drawn in 2
// of 11 cases here and BeamFast in 1 of 11.
constexpr std::array<WeaponChoice, 11> kLevel2Candidates = {
    choice(WeaponType::Projectile, High),    choice(WeaponType::Projectile, VeryHigh),
    choice(WeaponType::HomingWeak, High),    choice(WeaponType::HomingWeak, VeryHigh),
    choice(WeaponType::HomingStrong, Low),   choice(WeaponType::Scatter, Low),
    choice(WeaponType::MineExplosive, High), choice(WeaponType::MineTimed, Medium),
    choice(WeaponType::MineFreeze, Medium),  choice(WeaponType::BeamFast, Medium),
    choice(WeaponType::BeamMedium, Low)};
constexpr std::array<WeaponChoice, 10> kLevel3Candidates = {
    choice(WeaponType::HomingStrong, Medium),    choice(WeaponType::HomingStrong, High),
    choice(WeaponType::Scatter, Medium),         choice(WeaponType::Scatter, High),
    choice(WeaponType::MineExplosive, VeryHigh), choice(WeaponType::MineTimed, High),
    choice(WeaponType::MineCluster, Medium),     choice(WeaponType::MineFreeze, Long),
    choice(WeaponType::BeamFast, High),          choice(WeaponType::BeamMedium, Medium)};
constexpr std::array<WeaponChoice, 4> kLevel4Candidates = {
    choice(WeaponType::HomingStrong, VeryHigh), choice(WeaponType::MineCluster, High),
    choice(WeaponType::BeamMedium, High), choice(WeaponType::BeamSlow, VeryHigh)};
constexpr std::array<WeaponChoice, 3> kLevel5Candidates = {
    choice(WeaponType::MineTimed, Extreme), choice(WeaponType::BeamSlow, Extreme), choice(WeaponType::BeamSlow, Ultra)};

// By mount level, from level 1.
constexpr std::array<std::span<const WeaponChoice>, 5> kRandomCandidates = {
    kLevel1Candidates, kLevel2Candidates, kLevel3Candidates, kLevel4Candidates, kLevel5Candidates};

// A candidate is weighed by its family's bias, so only a family of the catalogue may be one.
constexpr bool everyCandidateIsWeighed() {
  // Checked while compiling, because drawRandomWeapon turns the slot into an array index without
  // testing it: a slot of -1 would become a huge index.
  for (std::span<const WeaponChoice> candidates : kRandomCandidates) {
    for (const WeaponChoice& candidate : candidates) {
      if (weaponBiasSlot(candidate.type) < 0) return false;
    }
  }
  return true;
}
static_assert(everyCandidateIsWeighed(), "a random mount's candidate has no bias slot in kWeaponFamilies");

// A family's section at one of its levels.
template <class Spec>
struct LevelSection {
  WeaponLevel level;
  Spec* spec;
};

// The section of the family's level, or null for a level the family lacks.
template <class Spec>
Spec* sectionAt(int32_t level, std::initializer_list<LevelSection<Spec>> sections) {
  for (const LevelSection<Spec>& section : sections) {
    // The mount's level is a plain number that may match no enumerator, so the enum is converted
    // for the comparison and an unmatched number falls through to null.
    if (weaponLevel(section.level) == level) return section.spec;
  }
  return nullptr;
}

Weapon* buildGun(Ship& owner, const WeaponMount& mount, WeaponType type, int32_t level) {
  switch (type) {
    case WeaponType::Projectile: {
      // The spec type is named because it cannot be deduced from the nested braces. Level Medium,
      // for instance, gives ProjectileMedium, while a level absent from the list gives null and so
      // no weapon.
      GunSpec* spec = sectionAt<GunSpec>(level, {{Low, &s::ProjectileLow},
                                                 {Medium, &s::ProjectileMedium},
                                                 {High, &s::ProjectileHigh},
                                                 {VeryHigh, &s::ProjectileVeryHigh}});
      return spec ? new ProjectileGun(owner, mount, *spec) : nullptr;
    }
    case WeaponType::HomingWeak: {
      HomingSpec* spec = sectionAt<HomingSpec>(level, {{Low, &s::HomingWeakLow},
                                                       {Medium, &s::HomingWeakMedium},
                                                       {High, &s::HomingWeakHigh},
                                                       {VeryHigh, &s::HomingWeakVeryHigh}});
      // Both homing families share the ProjectileGun class; their specs and the HomingKind tell
      // them apart.
      return spec ? new ProjectileGun(owner, mount, *spec, HomingKind::Weak) : nullptr;
    }
    case WeaponType::HomingStrong: {
      HomingSpec* spec = sectionAt<HomingSpec>(level, {{Low, &s::HomingStrongLow},
                                                       {Medium, &s::HomingStrongMedium},
                                                       {High, &s::HomingStrongHigh},
                                                       {VeryHigh, &s::HomingStrongVeryHigh}});
      return spec ? new ProjectileGun(owner, mount, *spec, HomingKind::Strong) : nullptr;
    }
    case WeaponType::Scatter: {
      // This family has no VeryHigh section, so a mount asking for it gets no weapon.
      ScatterSpec* spec =
          sectionAt<ScatterSpec>(level, {{Low, &s::ScatterLow}, {Medium, &s::ScatterMedium}, {High, &s::ScatterHigh}});
      return spec ? new ScatterGun(owner, mount, *spec) : nullptr;
    }
    default:
      return nullptr;
  }
}

Weapon* buildBeam(Ship& owner, const WeaponMount& mount, WeaponType type, int32_t level) {
  switch (type) {
    case WeaponType::BeamFast: {
      PulseBeamSpec* spec = sectionAt<PulseBeamSpec>(
          level, {{Low, &s::BeamFastLow}, {Medium, &s::BeamFastMedium}, {High, &s::BeamFastHigh}});
      return spec ? new BeamFastGun(owner, mount, *spec) : nullptr;
    }
    case WeaponType::BeamMedium: {
      BeamSpec* spec = sectionAt<BeamSpec>(
          level, {{Low, &s::BeamMediumLow}, {Medium, &s::BeamMediumMedium}, {High, &s::BeamMediumHigh}});
      return spec ? new BeamMediumGun(owner, mount, *spec) : nullptr;
    }
    case WeaponType::BeamSlow: {
      // The list starts at VeryHigh: a BeamSlow mount of a lower level such as High yields null.
      ElectricBeamSpec* spec = sectionAt<ElectricBeamSpec>(
          level, {{VeryHigh, &s::BeamSlowVeryHigh}, {Extreme, &s::BeamSlowExtreme}, {Ultra, &s::BeamSlowUltra}});
      return spec ? new BeamSlowGun(owner, mount, *spec) : nullptr;
    }
    default:
      return nullptr;
  }
}

// Devices take no spec section here: the number that is a level elsewhere picks the class.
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
  // spec stays null both for a type without a case and for a level the family lacks, so the single
  // test at the end covers both.
  MineSpec* spec = nullptr;
  // MineExplosive relies on this starting value; the other families set their own kind.
  MineKind kind = MineKind::Explosive;
  switch (type) {
    case WeaponType::MineExplosive:
      spec = sectionAt<MineSpec>(level, {{Low, &s::MineExplosiveLow},
                                         {Medium, &s::MineExplosiveMedium},
                                         {High, &s::MineExplosiveHigh},
                                         {VeryHigh, &s::MineExplosiveVeryHigh}});
      break;
    case WeaponType::MineTimed:
      // Timed mines have no Low and no VeryHigh section, so either level gives null although
      // Extreme exists.
      spec = sectionAt<MineSpec>(
          level, {{Medium, &s::MineTimedMedium}, {High, &s::MineTimedHigh}, {Extreme, &s::MineTimedExtreme}});
      kind = MineKind::Timed;
      break;
    case WeaponType::MineCluster:
      spec = sectionAt<MineSpec>(level, {{Medium, &s::MineClusterMedium}, {High, &s::MineClusterHigh}});
      kind = MineKind::Cluster;
      break;
    case WeaponType::MineFreeze:
      spec = sectionAt<MineSpec>(
          level, {{Short, &s::MineFreezeShort}, {Medium, &s::MineFreezeMedium}, {Long, &s::MineFreezeLong}});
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
      // The one fighter weapon whose class depends on the ship's type as well as on the mount.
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
      // Aimed and the levels past the last arm no weapon.
      return nullptr;
  }
}

Weapon* buildWeapon(Ship& owner, const WeaponMount& mount, int32_t type, int32_t level) {
  // The number is cast before it is checked; one that matches no case, Random included, reaches
  // the default and gives null.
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
  // The bounds must be checked before the cast below: level 0 would become index -1, which wraps
  // to a huge size_t.
  if (level < 1 || level > static_cast<int32_t>(kRandomCandidates.size())) return {};
  // The span points into a table of static lifetime, so callers may keep it. Level 3 reads index
  // 2.
  return kRandomCandidates[static_cast<size_t>(level - 1)];
}

bool drawRandomWeapon(const ShipType& type, int32_t level, Random& random, WeaponChoice& choice) {
  const std::span<const WeaponChoice> candidates = randomWeaponCandidates(level);
  // Only a level outside 1 to 5 has no candidates; choice is then left as it was and no random
  // number is used.
  if (candidates.empty()) return false;
  const auto weight = [&biases = type.params.weaponBiases](const WeaponChoice& candidate) {
    return biases[static_cast<size_t>(weaponBiasSlot(candidate.type))];
  };
  float sum = 0;
  for (const WeaponChoice& candidate : candidates) sum += weight(candidate);
  // When the biases add up to practically nothing, the weighted walk has nothing to go by, so they
  // are ignored and each candidate gets about the same chance.
  if (sum <= 0.000001f) {
    postScreenMessage("There are no available level " + std::to_string(level) + " weapons for " + type.name);
    choice = candidates[random.next() % candidates.size()];
    return true;
  }
  // Scales a 32-bit number to a point between 0 and sum. At level 1 with all biases 1 the sum is
  // 8; the number 2^31 gives mark 4, the running sum first passes it at the fifth candidate, and
  // MineExplosive at Low is chosen.
  const float mark = static_cast<float>(random.next()) * sum * 0x1p-32f;
  float running = 0;
  // Close to 2^32 the conversion to float rounds up, so mark can equal sum and no running total
  // exceeds it; the last candidate then stands.
  choice = candidates.back();
  for (const WeaponChoice& candidate : candidates) {
    running += weight(candidate);
    // The strict comparison skips a leading candidate of weight 0 even when mark is 0.
    if (running > mark) {
      choice = candidate;
      break;
    }
  }
  return true;
}

Weapon* createWeapon(Ship& owner, const WeaponMount& mount) {
  // Works on a copy because mount is const; a random mount's copy gets the drawn type and level,
  // so the weapon's mount() reports what it became.
  WeaponMount built = mount;
  WeaponChoice choice{mount.weaponType, mount.level};
  if (choice.type == weaponNumber(WeaponType::Random)) {
    if (!drawRandomWeapon(owner.type(), mount.level, owner.world().random(), choice)) return nullptr;
    built.weaponType = choice.type;
    built.level = choice.level;
  }
  // Only running out of memory becomes null here; a different exception from a weapon's
  // constructor passes on to the caller.
  try {
    return buildWeapon(owner, built, choice.type, choice.level);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace karvossa

// Weapon definitions from weapons.cfg: one named record per section, each of a shape that is a WeaponSpec with
// more fields. The records are program-wide data, at their shape's defaults until loadWeaponSpecs reads the file
// once at start-up, and read-only afterwards; weapons refer to their record and never copy it. Reading is silent:
// a missing or damaged file leaves defaults or partial values and nothing throws. Only a PulseCount outside 0 to
// 100 is reported: it is clamped, with a warning naming the section.
#pragma once

#include <cstdint>
#include <istream>
#include <string_view>
#include <vector>

namespace karvossa {

struct WeaponSpec {
  float FireInterval = 1.0f;
  float BulletSpeed = 0;
  float StartDuration = 0;
  float StartPowerupRadius = 1.0f;
};

struct GunSpec : WeaponSpec {
  float FireAccuracy = 0;
  int32_t FireBurstCount = 1;
  float FireBurstPause = 0;
  float BulletDuration = 0;
  float BulletDamage = 0;
};

struct HomingSpec : GunSpec {
  float BulletTurn = 0;  // the tangent of the turn per step
};

struct ScatterSpec : GunSpec {
  int32_t ScatterCount = 0;
  float ScatterInterval = 1.0f;
};

struct BeamSpec : WeaponSpec {
  float StartTracerWidth = 0;
  float BeamDuration = 0;
  float BeamLength = 0;
  float BeamMaxTargetLength = 0;
  float BeamWidth = 0;
  float BeamDamage = 0;
  float beamTurnCos = 0;  // the largest turn per step, from the key BeamTurn in radians per second
  float beamTurnSin = 0;
  float EndDuration = 0;
};

struct PulseBeamSpec : BeamSpec {
  float PulseDuration = 0;
  int32_t PulseCount = 0;
  float PulseLength = 0;
  float pulseSpacing = 1.0f;  // from one pulse's start to the next one's
};

struct ElectricBeamSpec : BeamSpec {
  int32_t ElectricCount = 0;
  int32_t ElectricSegments = 0;
  float ElectricSmooth = 0;
  float ElectricRadius = 0;
  float ElectricWidth = 0;
};

struct MineSpec : WeaponSpec {
  float FireAccuracy = 0;  // a fraction of the distance to the aim point
  float FireMaxDistance = 0;
  float MineTimeout = 0;
  float MineSlowdown = 0;
  float MineTriggerRadius = 0;
  float ExplosionRadius = 0;
  float ExplosionDamage = 0;  // the freeze mines keep their FreezeDuration here
};

enum class WeaponShape { Base, Gun, Homing, Scatter, Beam, PulseBeam, ElectricBeam, Mine, FreezeMine };

// The records, named after their sections.
namespace sections {
extern GunSpec ProjectileLow, ProjectileMedium, ProjectileHigh, ProjectileVeryHigh;
extern HomingSpec HomingWeakLow, HomingWeakMedium, HomingWeakHigh, HomingWeakVeryHigh;
extern HomingSpec HomingStrongLow, HomingStrongMedium, HomingStrongHigh, HomingStrongVeryHigh;
extern ScatterSpec ScatterLow, ScatterMedium, ScatterHigh;
extern MineSpec MineExplosiveLow, MineExplosiveMedium, MineExplosiveHigh, MineExplosiveVeryHigh;
extern MineSpec MineTimedMedium, MineTimedHigh, MineTimedExtreme;
extern MineSpec MineClusterMedium, MineClusterHigh;
extern MineSpec MineFreezeShort, MineFreezeMedium, MineFreezeLong;
extern PulseBeamSpec BeamFastLow, BeamFastMedium, BeamFastHigh;
extern BeamSpec BeamMediumLow, BeamMediumMedium, BeamMediumHigh;
extern ElectricBeamSpec BeamSlowVeryHigh, BeamSlowExtreme, BeamSlowUltra;
extern GunSpec Fighter, FighterPersuader, FighterSawtooth, FighterAimed, FighterDisruptor;
extern BeamSpec FighterBeam;
extern MineSpec FighterMine;
extern HomingSpec FighterMissile;
extern GunSpec FighterOverheat, FighterAdvAlpha, FighterAdvBeta, FighterAdvGamma;
extern GunSpec FighterRizoRar, FighterDuzevadod, FighterZurozaver;
extern WeaponSpec AniwerGravity, ReymReflectorWall, ZurozaverWarpGate;
}  // namespace sections

struct WeaponSection {
  const char* name;
  WeaponShape shape;
  WeaponSpec* record;
};

// Every section, in file order: a family's from its lowest level up.
const std::vector<WeaponSection>& weaponSections();

// Every record back to its shape's defaults.
void resetWeaponSpecs();
// Reads "weapons.cfg" through the search roots into the records.
void loadWeaponSpecs();
// Reads weapons.cfg text into the records; sections it holds twice are applied twice.
void readWeaponSpecs(std::istream& input);

// The record of that section (letter case ignored), or null.
const WeaponSpec* findWeaponSpec(std::string_view name);
// How long the bullets of a gun section's record fly; 0 for a record of another shape or of no section.
float bulletDuration(const WeaponSpec& spec);

}  // namespace karvossa

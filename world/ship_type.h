// The ship types: identity fixed in shipTypeTable, flight values from ships.cfg, mounts, burns, smoke and sounds
// from the type's ship data file (world/ship_data_file.h), model and collision shape from its ModelFile.
//
// shipTypes owns the types for the whole run. Use counts say which types a battle needs: a type in use has its
// data, model and shape loaded at battle entry, one out of use frees them then (never at once). Reading ships.cfg
// never throws: errors are logged and end the reading, unknown type names and keys are passed over.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/vector.h"
#include "render/resource_handle.h"
#include "world/mesh_shape.h"
#include "world/ship_data.h"
#include "world/weapon_catalog.h"

namespace karvossa {

enum ShipTypeFlags : uint32_t {
  ShipFighter = 0x1,
  ShipSmallCruiser = 0x2,
  ShipMediumStarship = 0x4,
  ShipPatrolFlown = 0x8,
  ShipUniqueDestroyer = 0x10,
  ShipTeleport = 0x20,
  ShipRepair = 0x40,
  ShipEnergyShield = 0x80,
  ShipDriftWhileBoosting = 0x200,
  ShipRamShield = 0x400,
};

struct ShipTypeRow {
  int32_t id;
  const char* name;
  int32_t race;
  uint32_t flags;
};

extern const std::array<ShipTypeRow, 15> shipTypeTable;

// One ships.cfg block; each field is named after its key.
struct ShipParams {
  std::string ModelFile;
  std::string LoadoutFile;
  float Density = 1;
  float SpeedAcc = 1, SpeedDec = 1, SpeedMax = 1, Reverse = 1;
  float TurnAcc = 1, TurnMax = 1, TurnRetain = 1;
  float RollAcc = 1, RollMax = 1;
  float BoostSpeedAcc = 0, BoostSpeedMax = 0, BoostSpeedDuration = 0, BoostSpeedInterval = 0;
  float BoostTurnAcc = 0, BoostTurnMax = 0, BoostTurnDuration = 0, BoostTurnInterval = 0;
  float BoostRollAcc = 0, BoostRollMax = 0, BoostRollDuration = 0, BoostRollInterval = 0;
  float InertiaTensorBias = 1;
  Vector3 Ellipsoid;
  float Health = 100;
  std::array<float, kWeaponBiasCount> weaponBiases = kEvenWeaponBiases;  // by bias slot
  int32_t FighterRating = 20;
  int32_t GroupSize = 1;
};

struct ShipType {
  int32_t id = 0;
  const char* name = "";  // the table's
  int32_t race = 0;
  uint32_t flags = 0;
  bool dataLoaded = false;
  bool shapeBuilt = false;
  ShipParams params;
  ModelHandle model;
  std::unique_ptr<MeshShape> shape;  // a MeshShape or an EllipsoidShape once built
  std::vector<WeaponMount> weaponMounts;
  std::vector<EngineBurn> engineBurns;
  std::vector<ShipSound> shipSounds;
  std::vector<SmokePoint> smokePoints;
  float inverseMass = 0;
  std::string displayName;  // the Name key

  bool hasFlag(uint32_t flag) const { return (flags & flag) != 0; }
  const SmokePoint& smokePoint(int index) const { return smokePoints[static_cast<size_t>(index)]; }
};

struct ShipTypeUse {
  int32_t useCount = 0;
  ShipType type;
};

// Ordered by type id.
extern std::map<int32_t, ShipTypeUse> shipTypes;

// Program-wide media that the specials and weapons of the types in use need (set by loadShipMediaInUse).
struct SharedShipMedia {
  SoundHandle teleportSound;
  SoundHandle shieldSound;
  SoundHandle enginePowerdownSound;
  SoundHandle photonSound;
  SoundHandle sawtoothGunsSound;
  SoundHandle plutexShotSound;
  SoundHandle spearheadShotSound;
  SoundHandle rizorarShotSound;
  SoundHandle machineGunSound;
  SoundHandle overheatSound;
  SoundHandle missileLaunchSound;
  SoundHandle missileTravelSound;
  SoundHandle missileExplosionSound;
  SoundHandle mineLaunchSound;
  ModelHandle ramShieldModel;
  SoundHandle ramShieldSound;
};

extern SharedShipMedia sharedShipMedia;

// Creates the fifteen types with their defaults and reads ships.cfg through the search roots (a missing file
// leaves the defaults).
void loadShipTypes();
// Reads ships.cfg text into the types loadShipTypes created.
void readShipTypes(std::istream& input);
// Counts one more (or one fewer) user of the type and of its race; an id the table does not hold is ignored
// with a warning.
void acquireShipType(int id);
void releaseShipType(int id);
// The type with that id, or null.
ShipType* shipType(int id);
// Battle entry: loads the data of the types in use, frees that of the others and sets the shared media. Throws
// Exception naming the type when a type in use has no model named; one whose ship file cannot be read flies
// without mounts, washes, sounds or smoke.
void loadShipMediaInUse();
// After the batch load: builds the collision shapes of the types in use. A type whose model has no level is
// fatal ("Failed to load model " + its file).
void buildShipShapesInUse();
// Empties the shared media and destroys every type.
void freeShipTypes();

}  // namespace karvossa

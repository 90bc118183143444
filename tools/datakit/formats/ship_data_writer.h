// Writes ship data files (layout and how to describe hardpoints: world/ship_data_file.h): one chunk per record,
// mounts first, then burns, smoke points and sounds, each list in its order, back to back after the directory.
// Everything is in the ship model's coordinates: forward is -z, up is +y.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/vector.h"

namespace karvossa {

struct ShipDataMount {
  Vector3 position;       // the muzzle
  Vector3 rotation;       // axis times angle: turns the mount's -z onto its firing direction (mountRotation)
  float coneDegrees = 0;  // the full firing cone
  uint16_t weaponType = 0;
  uint8_t level = 0;
};

struct ShipDataBurn {
  Vector3 position;  // the nozzle's centre
  Vector3 across;    // length: the flame's half width
  Vector3 up;        // length: the flame's radius the other way; across, up and flame right-handed
  Vector3 flame;     // out of the nozzle, length: the flame's length
};

struct ShipDataSmoke {
  Vector3 offset;                // on the hull
  std::array<float, 5> trail{};  // start size, end size, drift, spacing, lifetime
};

struct ShipDataSound {
  Vector3 offset;
  float referenceDistance = 0;
  std::string file;
  uint32_t mode = 0;  // ShipSoundMode
};

struct ShipDataFile {
  std::vector<ShipDataMount> mounts;
  std::vector<ShipDataBurn> burns;
  std::vector<ShipDataSmoke> smokes;
  std::vector<ShipDataSound> sounds;
};

// The data file of one ship type, stored under the type's LoadoutFile.
struct TypeShipData {
  int typeId;
  std::string loadoutFile;
  ShipDataFile data;
};

// A round nozzle at its exit plane, flaming backwards.
ShipDataBurn roundNozzle(Vector3 exit, float radius, float flameLength);

// The rotation vector that turns the forward axis (0, 0, -1) onto the unit direction.
Vector3 mountRotation(Vector3 direction);

std::vector<uint8_t> writeShipDataFile(const ShipDataFile& file);

}  // namespace karvossa

// The records a ship type reads from its ship data file: weapon mounts, engine burns, damage smoke points and
// ship sounds. Positions are in model space as read and in body space (relative to the centre of mass) once
// the type's shape is built. A ShipSound holds its sound through the resource cache and gives it back when
// destroyed.
#pragma once

#include <array>
#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/resource_handle.h"

namespace karvossa {

// A weapon slot. The weapon fires along the mount frame's forward axis (minus its third column).
struct WeaponMount {
  int32_t weaponType = 0;
  int32_t level = 0;
  Vector3 position;
  Matrix3 orientation;
  float cosHalfCone = 1;
};

// An engine nozzle: unit axes across the flame (major and minor, right-handed about the flame axis) and along
// it, with the lengths the file gave them, which size the engine's flame and wash.
struct EngineBurn {
  Vector3 position;
  Vector3 majorAxis{1, 0, 0};
  Vector3 minorAxis{0, 1, 0};
  Vector3 flameAxis{0, 0, 1};
  float halfWidth = 0;       // the longer cross axis
  float flameRadius = 0;     // the shorter cross axis
  float flameLength = 0;     // the flame axis
  float boundingRadius = 0;  // of the flame's box about its middle
};

// Where a damaged ship trails smoke, with the trail's parameters copied unchanged from the file.
struct SmokePoint {
  Vector3 offset;
  std::array<float, 5> trail{};  // start size, end size, drift, spacing, lifetime
};

enum class ShipSoundMode : int32_t { ConstantLoop = 0, ThrottleLoop = 1, BoostStart = 2, BoostLoop = 3 };

struct ShipSound {
  Vector3 offset;
  float referenceDistance = 0;
  SoundHandle sound;
  int32_t mode = 0;  // a ShipSoundMode
};

}  // namespace karvossa

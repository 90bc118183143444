// The factory that turns a ship type's mounts into weapons. A random mount first draws a concrete weapon of
// its level, weighted by the ship type's bias for each weapon family.
#pragma once

#include <cstdint>
#include <span>

#include "weapons/weapon.h"

namespace karvossa {

class Random;
struct ShipType;

struct WeaponChoice {
  int32_t type;
  int32_t level;
  bool operator==(const WeaponChoice&) const = default;
};

// The candidates of a random mount of that level (1 to 5), in draw order; none for other levels.
std::span<const WeaponChoice> randomWeaponCandidates(int32_t level);

// A candidate drawn by the type's biases. False for a level without candidates. When the type gives all of them
// zero weight a warning is posted and any candidate is drawn alike, so the mount is still armed.
bool drawRandomWeapon(const ShipType& type, int32_t level, Random& random, WeaponChoice& choice);

}  // namespace karvossa

// What the ship screen tells of the ship in each slot: its name, a paragraph of its history and character,
// its special device and its ratings (counts of rating stars).
#pragma once

#include <array>

#include "ui/widget_set.h"

namespace karvossa {

struct ShipInfo {
  const char* name;
  const char* description;
  const char* special;
  int speed;
  int handling;
  int armour;
};

extern const std::array<ShipInfo, kShipSlotCount> shipInfos;

}  // namespace karvossa

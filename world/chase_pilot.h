// The pilot of a capital ship that hunts: it heads for the enemy nearest the enemies' centre (or the nearest one
// when that is much nearer), slowing as it closes, with its weapons firing at will and an occasional speed and
// turn boost when an enemy is near.
#pragma once

#include "world/ai_pilot.h"

namespace karvossa {

class ChasePilot : public AIPilot {
 public:
  void attach(Ship& ship) override;
  void think(float time, SteeringWish& wish, AvoidanceSum& avoidance) override;

 private:
  float nextBoost_ = 0;
};

}  // namespace karvossa

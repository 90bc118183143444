// What a damage interface receives from a hit: weapons, blasts, freezes and collisions.
#pragma once

#include "base/vector.h"

namespace karvossa {

class Ship;

enum class DamageKind : int {
  Collision = 0,   // ship impacts
  Projectile = 1,  // bullets
  Beam = 2,        // beam guns
  Blast = 3,       // explosions and engine wash
  Freeze = 4,      // the freeze explosion; the amount is seconds
};

struct DamageInfo {
  float amount = 0;
  Vector3 point;
  Vector3 direction;
  DamageKind kind = DamageKind::Collision;
  Ship* attacker = nullptr;  // none for damage without an attacking ship
  bool reflected = false;    // sent back by a ram shield, so no ram shield sends it on again
};

}  // namespace karvossa

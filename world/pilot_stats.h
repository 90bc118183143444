// One pilot's battle statistics, kept by the player's controller and each combat pilot and summed into the
// profile after the battle.
#pragma once

#include <cstdint>

namespace karvossa {

struct PilotStats {
  int32_t shots = 0;
  float lastShotTime = 0;
  float damageFired = 0;
  int32_t enemyHits = 0;
  float lastEnemyHitTime = 0;
  float enemyDamage = 0;  // the pilot's score
  int32_t mateHits = 0;
  float lastMateHitTime = 0;
  float mateDamage = 0;
  float damageTaken = 0;
};

}  // namespace karvossa

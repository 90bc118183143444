// Two fighter guns that fire by turns, each taking half of the interval, so the pair sounds as one fast gun.
// A gun pairs only with another gun of its own class built earlier on the same ship.
#pragma once

#include "weapons/fighter_gun.h"

namespace karvossa {

class PairedFighterGun : public FighterGun {
 public:
  PairedFighterGun(Ship& owner, const WeaponMount& mount);

  void fire(float time) override;

  PairedFighterGun* partner = nullptr;
  bool hasTurn = true;
};

}  // namespace karvossa

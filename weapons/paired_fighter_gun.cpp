/*
 * Passes the turn between two linked guns. The later-built one makes the link and leaves the first
 * shot to the earlier.
 */
#include "weapons/paired_fighter_gun.h"

#include "world/ship.h"

namespace karvossa {

PairedFighterGun::PairedFighterGun(Ship& owner, const WeaponMount& mount)
    : FighterGun(owner, mount, BoltKind::Fighter) {
  isLead = true;
  for (const auto& earlier : owner.weapons()) {
    partner = dynamic_cast<PairedFighterGun*>(earlier.get());
    if (partner) break;
  }
  if (!partner) return;
  hasTurn = false;
  partner->partner = this;
  partner->hasTurn = true;
}

void PairedFighterGun::fire(float time) {
  if (!hasTurn) return;
  FighterGun::fire(time);
  if (!partner) return;
  hasTurn = false;
  partner->hasTurn = true;
  // With an interval of 0.4 s and this gun next due at 10.4, the partner is due at 10.2.
  partner->nextFireTime = nextFireTime - levelSpec().FireInterval / 2;
}

}  // namespace karvossa

// Six Earth fighters against six RizoRar fighters of the generated data set, armed by the weapon factory, flown
// by combat pilots and dying with their break-ups, in a World of their own on a clock of its own, one step at a time.
// Shared by the armed-battle test and the World-step benchmark.
//
// Construction loads the weapon definitions and the two ship types from <build>/game/Data and installs the
// battle's ship services; destruction ends the flight and gives all of it back.
#pragma once

#include <vector>

#include "world/combat_pilot.h"
#include "world/object_handle.h"
#include "world/ship_services.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa::test {

class FighterBattleServices : public ShipServices {
 public:
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override;
  BreakupTimes createBreakup(Ship& ship) override;
  BulletReach bulletReach(const char* definition) const override;
  BulletReach bulletReach(const MountedWeapon& weapon) const override;
};

class FighterBattle {
 public:
  static constexpr int kPerSide = 6;
  static constexpr int kEarthFighter = 1;     // Earth.Shark
  static constexpr int kRizoRarFighter = 12;  // RizoRar.Fighter
  // On equal terms the Earth fighters win without a loss; harder-hitting RizoRar guns make it a fight.
  static constexpr float kRizoRarDamageMultiplier = 5;

  FighterBattle();
  ~FighterBattle();
  FighterBattle(const FighterBattle&) = delete;
  FighterBattle& operator=(const FighterBattle&) = delete;

  // False when a type's model could not be read.
  bool ready() const { return ready_; }
  // Both sides, 400 apart and facing each other.
  void launch();
  void step();
  // Ships of the side (Earth or RizoRar) that are dead or dying.
  int lost(bool earth) const;
  // Ends the flight and lets go of the ships.
  void endFlight();

  World world;
  std::vector<ObjectRef> ships;  // Earth's first

 private:
  void launchSide(int typeId, Vector3 centre, Team& side, CombatPilot* pilots, float damageMultiplier);

  FighterBattleServices services_;
  Team earth_, rizoRar_;
  CombatPilot earthPilots_[kPerSide];
  CombatPilot rizoRarPilots_[kPerSide];
  double now_ = 0;  // the World's wall clock
  bool ready_ = true;
};

}  // namespace karvossa::test

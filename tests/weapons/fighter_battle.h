// Six fighters against six of another type of the generated data set (Earth Sharks against RizoRar fighters
// unless told otherwise), armed by the weapon factory, flown by combat pilots and dying with their break-ups, in
// a World of their own on a clock of its own, one step at a time. Shared by the armed-battle test, the
// World-step benchmark and the fight report.
//
// Construction loads the weapon definitions and the two ship types from dataFolder and installs the
// battle's ship services; destruction ends the flight and gives all of it back.
#pragma once

#include <cstdint>
#include <string>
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
  // Where the data set is read from: <build>/game/Data unless a program points it at a copy.
  static std::string dataFolder;

  // The two sides' ship types; the seed sets where the ships start and every draw of the flight.
  explicit FighterBattle(int firstType = kEarthFighter, int secondType = kRizoRarFighter, uint32_t seed = 5);
  ~FighterBattle();
  FighterBattle(const FighterBattle&) = delete;
  FighterBattle& operator=(const FighterBattle&) = delete;

  // False when a type's model could not be read.
  bool ready() const { return ready_; }
  // Both sides, 400 apart and facing each other.
  void launch();
  void step();
  // Ships of the side (the first type's or the second's) that are dead or dying.
  int lost(bool first) const;
  // Ends the flight and lets go of the ships.
  void endFlight();

  World world;
  std::vector<ObjectRef> ships;  // the first side's first

 private:
  void launchSide(int typeId, Vector3 centre, Team& side, CombatPilot* pilots);

  FighterBattleServices services_;
  int types_[2];
  Team first_, second_;
  CombatPilot firstPilots_[kPerSide];
  CombatPilot secondPilots_[kPerSide];
  double now_ = 0;  // the World's wall clock
  bool ready_ = true;
};

}  // namespace karvossa::test

// What ships and their pilots ask of the layers above the flight: the weapons and effects they create and the
// battle and HUD they report to. The program installs the live services; the default ones create nothing and
// answer as a flight without a battle would (no player ship, no enemy side, no carrier), which is also what
// tests start from.
#pragma once

#include <memory>

#include "base/vector.h"

namespace karvossa {

class MountedWeapon;
class RigidBody;
class Ship;
class Team;
class WorldObject;
struct EngineBurn;
struct SmokePoint;
struct WeaponMount;

// An engine's blast behind the ship; the ship owns it and sets its throttle.
class EngineWash {
 public:
  virtual ~EngineWash() = default;
  virtual void setThrottle(float throttle) = 0;
};

struct BulletReach {
  float speed = 0;
  float duration = 0;
};

struct BreakupTimes {
  float hullEnd = 0;  // the wreck is removed then
  float end = 0;      // the last debris is gone then
};

class ShipServices {
 public:
  virtual ~ShipServices() = default;

  // Weapons and effects. A weapon or wash that cannot be built is null.
  virtual MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount);
  virtual std::unique_ptr<EngineWash> createEngineWash(Ship& ship, const EngineBurn& burn);
  // In the smoke colour of the ship's race.
  virtual void createSmokeTrail(Ship& ship, const SmokePoint& point);
  virtual void createEscapePod(Ship& ship);
  // The break-up of a ship that just died; without effects the hull goes after sqrt(radius) + 1 s.
  virtual BreakupTimes createBreakup(Ship& ship);
  virtual void beginWarpOut(Ship& ship, float time);
  virtual void createTeleportEffect(Ship& ship);
  virtual void createRamShield(Ship& ship, float until);
  virtual void createEnergyShield(Ship& ship);

  // The battle.
  virtual bool isPlayerShip(const Ship& ship) const;
  // Null when the battle has no player's ship.
  virtual Ship* playerShip() const;
  virtual bool isEnemyTeam(const Team* team) const;
  virtual RigidBody* carrier() const;
  // True when the battle has a player whose loss ends in the blackout.
  virtual bool blackoutOnLoss() const;
  virtual void raiseEarliestVictoryTime(float time);
  // The largest score (enemy damage) among the battle's friendly AI pilots.
  virtual float bestSquadScore() const;
  // The carrier's pilot names its ship; null clears.
  virtual void setCarrier(Ship* ship);
  // The launch autopilot of the ship has flown its path.
  virtual void onLaunchPathDone(Ship& ship);
  // Bullet speed and lifetime of a weapons.cfg definition, or of a mounted weapon's own; zero when unknown.
  virtual BulletReach bulletReach(const char* definition) const;
  virtual BulletReach bulletReach(const MountedWeapon& weapon) const;

  // The HUD.
  // The object the HUD shows as the target, or null.
  virtual WorldObject* hudTarget() const;
  virtual void setAutopilotEnd(float time);
  virtual void showNotice(const char* text);
  virtual void setBlackoutTime(float time);
  virtual void warnEnginesPowering(RigidBody* body, float until);
  virtual void toggleTargetLock();
  // The mines near the player's ship that the HUD marks; adding a listed mine again changes nothing.
  virtual void addNearbyMine(RigidBody& mine);
  virtual void removeNearbyMine(RigidBody& mine);
};

// The installed services (the defaults until the program installs its own).
ShipServices& shipServices();
// Null restores the defaults. Not owned.
void setShipServices(ShipServices* services);

}  // namespace karvossa

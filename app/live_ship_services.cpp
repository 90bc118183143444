/*
 * Answers what ships ask and request during a flight by passing it on to the battle, the HUD and
 * the weapon code. The state it reads and changes lives in the global battle and hud, so the
 * services object keeps nothing about a flight itself. Break-ups get a narrower view of the same
 * battle through a witness object that the services object owns. One function-local object serves
 * all callers of liveShipServices.
 */
#include "app/live_ship_services.h"

#include <algorithm>
#include <vector>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "weapons/energy_shield.h"
#include "weapons/escape_pod.h"
#include "weapons/ram_shield.h"
#include "weapons/ship_breakup.h"
#include "weapons/ship_engine_wash.h"
#include "weapons/smoke_trail.h"
#include "weapons/teleport_effect.h"
#include "weapons/warp_portal.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/combat_pilot.h"
#include "world/race.h"
#include "world/rigid_body.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

// The battle's player ship and wingmen, and the HUD, for the break-ups' warnings.
class BattleWitnesses final : public BreakupWitnesses {
 public:
  Ship* playerShip() const override { return battle.playerShip.objectAs<Ship>(); }
  void warnExplosionImminent(Ship& ship, float until) override { hud.warnExplosionImminent(&ship, until); }
  std::vector<Controller*> friendlyPilots() const override {
    std::vector<Controller*> pilots;
    // Ships and pilots are paired by index, so the shorter list sets the limit: with four ships
    // and three pilots, only indexes 0 to 2 are read.
    const size_t count = std::min(battle.friendlyShips.size(), battle.friendlyPilots.size());
    for (size_t i = 0; i < count; ++i) {
      // A pilot counts only while his ship still exists. The pointers handed out are therefore
      // never null, but the battle keeps ownership of the pilots.
      if (battle.friendlyShips[i].object() && battle.friendlyPilots[i])
        pilots.push_back(battle.friendlyPilots[i].get());
    }
    return pilots;
  }
};

class LiveShipServices : public ShipServices {
 public:
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override {
    // The qualifier is needed: a plain createWeapon would find this method first and call itself
    // without end.
    return karvossa::createWeapon(ship, mount);
  }
  std::unique_ptr<EngineWash> createEngineWash(Ship& ship, const EngineBurn& burn) override {
    return std::make_unique<ShipEngineWash>(ship, burn);
  }
  void createSmokeTrail(Ship& ship, const SmokePoint& point) override {
    new SmokeTrail(ship, point, races[static_cast<size_t>(ship.type().race)].smokeColor);
  }
  BreakupTimes createBreakup(Ship& ship) override {
    // The break-up fixes its times while it is constructed, so both can be read straight away for
    // the caller.
    const auto* breakup = new ShipBreakup(ship.world(), ship, witnesses_);
    return {breakup->hullEndTime(), breakup->getEndTime()};
  }
  Ship* playerShip() const override { return battle.playerShip.objectAs<Ship>(); }
  // Compares addresses, so with no player ship the answer is false for any ship.
  bool isPlayerShip(const Ship& ship) const override { return battle.playerShip.object() == &ship; }
  bool isEnemyTeam(const Team* team) const override { return team == &battle.enemyTeam; }
  RigidBody* carrier() const override { return battle.carrier.objectAs<RigidBody>(); }
  bool blackoutOnLoss() const override { return battle.outcome != BattleOutcome::NoPlayer; }
  void raiseEarliestVictoryTime(float time) override {
    // The time only ever moves later: with 40 stored, a request for 35 changes nothing and one for
    // 50 gives 50.
    battle.victoryNotBefore = std::max(battle.victoryNotBefore, time);
  }
  float bestSquadScore() const override { return battle.bestSquadScore; }
  void setCarrier(Ship* ship) override { battle.carrier.reset(ship); }
  void onLaunchPathDone(Ship& ship) override { battle.onLaunchPathDone(ship.controller()); }
  void createEscapePod(Ship& ship) override { ejectEscapePod(ship); }
  void beginWarpOut(Ship& ship, float time) override { warpOut(ship, time); }
  void createTeleportEffect(Ship& ship) override { new TeleportEffect(ship, TeleportEffect::kShipColour); }
  void createRamShield(Ship& ship, float until) override { new RamShield(ship, until); }
  void createEnergyShield(Ship& ship) override { new EnergyShield(ship); }
  WorldObject* hudTarget() const override { return hud.currentTarget(); }
  void setAutopilotEnd(float time) override { hud.setAutopilotEnd(time); }
  BulletReach bulletReach(const char* definition) const override {
    const WeaponSpec* spec = findWeaponSpec(definition);
    // An unknown definition name gives an empty reach instead of an error.
    return spec ? BulletReach{spec->BulletSpeed, bulletDuration(*spec)} : BulletReach{};
  }
  BulletReach bulletReach(const MountedWeapon& mounted) const override {
    const auto* weapon = dynamic_cast<const Weapon*>(&mounted);
    // A mounted weapon that is not a Weapon has no spec to read, so it too gets the empty reach.
    if (!weapon) return {};
    return {weapon->getSpec().BulletSpeed, bulletDuration(weapon->getSpec())};
  }
  void addNearbyMine(RigidBody& mine) override { hud.addNearbyMine(&mine); }
  void removeNearbyMine(RigidBody& mine) override { hud.removeNearbyMine(&mine); }
  void showNotice(const char* text) override { hud.showNotice(text); }
  void setBlackoutTime(float time) override { hud.setBlackoutTime(time); }
  void warnEnginesPowering(RigidBody* body, float until) override { hud.warnEnginesPowering(body, until); }
  void toggleTargetLock() override { hud.toggleTargetLock(); }

 private:
  // Lives as long as the single services object, so it outlasts a battle whose break-ups were
  // given it.
  BattleWitnesses witnesses_;
};

}  // namespace

ShipServices& liveShipServices() {
  static LiveShipServices services;
  return services;
}

}  // namespace karvossa

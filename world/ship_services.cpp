/*
 * Supplies neutral bodies for the virtual methods of ShipServices and holds the one pointer
 * through which shipServices() reaches the object in use. A derived class can override just the
 * calls it handles and inherit the rest. The pointer starts at a static object and setShipServices
 * never stores null, so callers need no null test. An installed object must stay alive until
 * another replaces it.
 */
#include "world/ship_services.h"

#include <cmath>

#include "world/mounted_weapon.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {
namespace {

ShipServices defaultServices;
ShipServices* installed = &defaultServices;

}  // namespace

MountedWeapon* ShipServices::createWeapon(Ship&, const WeaponMount&) { return nullptr; }
std::unique_ptr<EngineWash> ShipServices::createEngineWash(Ship&, const EngineBurn&) { return nullptr; }
void ShipServices::createSmokeTrail(Ship&, const SmokePoint&) {}
void ShipServices::createEscapePod(Ship&) {}
BreakupTimes ShipServices::createBreakup(Ship& ship) {
  // A ship of radius 9 that dies at time 20 goes at 20 + 3 + 1 = 24. Both times are equal because
  // no debris outlasts the hull.
  const float hullEnd = ship.world().time() + std::sqrt(ship.radius()) + 1;
  return {hullEnd, hullEnd};
}
void ShipServices::beginWarpOut(Ship&, float) {}
void ShipServices::createTeleportEffect(Ship&) {}
void ShipServices::createRamShield(Ship&, float) {}
void ShipServices::createEnergyShield(Ship&) {}
bool ShipServices::isPlayerShip(const Ship&) const { return false; }
Ship* ShipServices::playerShip() const { return nullptr; }
bool ShipServices::isEnemyTeam(const Team*) const { return false; }
RigidBody* ShipServices::carrier() const { return nullptr; }
bool ShipServices::blackoutOnLoss() const { return false; }
void ShipServices::raiseEarliestVictoryTime(float) {}
float ShipServices::bestSquadScore() const { return 0; }
void ShipServices::setCarrier(Ship*) {}
void ShipServices::onLaunchPathDone(Ship&) {}
BulletReach ShipServices::bulletReach(const char*) const { return {}; }
BulletReach ShipServices::bulletReach(const MountedWeapon&) const { return {}; }
WorldObject* ShipServices::hudTarget() const { return nullptr; }
void ShipServices::setAutopilotEnd(float) {}
void ShipServices::showNotice(const char*) {}
void ShipServices::setBlackoutTime(float) {}
void ShipServices::warnEnginesPowering(RigidBody*, float) {}
void ShipServices::toggleTargetLock() {}
void ShipServices::addNearbyMine(RigidBody&) {}
void ShipServices::removeNearbyMine(RigidBody&) {}

ShipServices& shipServices() { return *installed; }

// References taken earlier from shipServices() still point to the previous object after a switch.
void setShipServices(ShipServices* services) { installed = services ? services : &defaultServices; }

}  // namespace karvossa

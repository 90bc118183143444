#include "tests/weapons/fighter_battle.h"

#include "core/resource_locator.h"
#include "render/model.h"
#include "weapons/ship_breakup.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/ship.h"
#include "world/ship_data_file.h"
#include "world/ship_type.h"

namespace karvossa::test {

MountedWeapon* FighterBattleServices::createWeapon(Ship& ship, const WeaponMount& mount) {
  return karvossa::createWeapon(ship, mount);
}

BreakupTimes FighterBattleServices::createBreakup(Ship& ship) {
  static BreakupWitnesses nobody;
  const auto* breakup = new ShipBreakup(ship.world(), ship, nobody);
  return {breakup->hullEndTime(), breakup->getEndTime()};
}

BulletReach FighterBattleServices::bulletReach(const char* definition) const {
  const WeaponSpec* spec = findWeaponSpec(definition);
  return spec ? BulletReach{spec->BulletSpeed, bulletDuration(*spec)} : BulletReach{};
}

BulletReach FighterBattleServices::bulletReach(const MountedWeapon& mounted) const {
  const WeaponSpec& spec = dynamic_cast<const Weapon&>(mounted).getSpec();
  return {spec.BulletSpeed, bulletDuration(spec)};
}

std::string FighterBattle::dataFolder = KARVOSSA_GAME_DIR "/Data";

FighterBattle::FighterBattle(int firstType, int secondType, uint32_t seed) : types_{firstType, secondType} {
  setShipServices(&services_);
  resourceLocator.clear();
  addSearchRoot(dataFolder.c_str());
  loadWeaponSpecs();
  loadShipTypes();
  for (int id : types_) {
    ShipType& type = *shipType(id);
    loadShipData(type);
    if (!type.model || !type.model->load(type.params.ModelFile)) {
      ready_ = false;
      continue;
    }
    buildShipShape(type);
  }
  first_.addHostile(&second_);
  second_.addHostile(&first_);
  world.setClock([this] { return now_; });
  world.reset();
  world.seedRandom(now_, seed);
  world.setPaused(false, now_);
}

FighterBattle::~FighterBattle() {
  endFlight();
  freeShipTypes();
  resetWeaponSpecs();
  resourceLocator.clear();
  setShipServices(nullptr);
}

void FighterBattle::launchSide(int typeId, Vector3 centre, Team& side, CombatPilot* pilots) {
  Random& random = world.random();
  for (int i = 0; i < kPerSide; ++i) {
    auto* ship = new Ship(world, *shipType(typeId), centre + randomPointInBall(random) * 60);
    ship->setOrientation(Matrix3::fromForwardUp(-centre.normalized(), {0, 1, 0}));
    ship->setTeam(&side);
    ship->attachController(&pilots[i]);
    ships.emplace_back(ship);
  }
}

void FighterBattle::launch() {
  launchSide(types_[0], {0, 0, 200}, first_, firstPilots_);
  launchSide(types_[1], {0, 0, -200}, second_, secondPilots_);
}

void FighterBattle::step() {
  // Half a step past the next one's time, so the World runs exactly one.
  now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
  world.advance();
}

int FighterBattle::lost(bool first) const {
  int count = 0;
  for (size_t i = first ? 0 : kPerSide; i < (first ? kPerSide : ships.size()); ++i) {
    const auto* ship = ships[i].objectAs<Ship>();
    count += !ship || ship->state() == ShipState::Dying;
  }
  return count;
}

void FighterBattle::endFlight() {
  world.endFlight();
  ships.clear();
}

}  // namespace karvossa::test

// Six Earth fighters against six RizoRar fighters of the generated data set, armed by the weapon factory and
// flown by combat pilots for two minutes, dying with their break-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/block_pool.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "tests/weapons/armed_ships.h"
#include "weapons/ship_breakup.h"
#include "world/combat_pilot.h"
#include "world/ship_data_file.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

constexpr int kEarthFighter = 1;     // Earth.Shark
constexpr int kRizoRarFighter = 12;  // RizoRar.Fighter
constexpr int kPerSide = 6;

class BattleServices : public test::ArmedShips {
 public:
  BreakupTimes createBreakup(Ship& ship) override {
    const auto* breakup = new ShipBreakup(ship.world(), ship, witnesses_);
    return {breakup->hullEndTime(), breakup->getEndTime()};
  }
  BulletReach bulletReach(const char* definition) const override {
    const WeaponSpec* spec = findWeaponSpec(definition);
    return spec ? BulletReach{spec->BulletSpeed, bulletDuration(*spec)} : BulletReach{};
  }
  BulletReach bulletReach(const MountedWeapon& mounted) const override {
    const auto& spec = dynamic_cast<const Weapon&>(mounted).getSpec();
    return {spec.BulletSpeed, bulletDuration(spec)};
  }

 private:
  BreakupWitnesses witnesses_;
};

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first body of the World with a non-finite pose or motion, or null.
const RigidBody* firstNonFiniteBody(const World& world) {
  for (const RigidBody* body : test::objectsOf<RigidBody>(world)) {
    const Matrix3& o = body->orientation();
    if (!finite(body->position()) || !finite(body->velocity()) || !finite(body->angularVelocity()) || !finite(o.c0) ||
        !finite(o.c1) || !finite(o.c2))
      return body;
  }
  return nullptr;
}

class ArmedBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    loadWeaponSpecs();
    loadShipTypes();
    for (int id : {kEarthFighter, kRizoRarFighter}) {
      ShipType& type = *shipType(id);
      loadShipData(type);
      ASSERT_TRUE(type.model && type.model->load(type.params.ModelFile)) << type.name;
      buildShipShape(type);
    }
  }
  void TearDown() override {
    freeShipTypes();
    resetWeaponSpecs();
    resourceLocator.clear();
  }

  // A side of fighters spread around `centre`, facing the other side.
  void launch(int typeId, Vector3 centre, Team& side, CombatPilot* pilots, float damageMultiplier) {
    Random& random = range.flight.random();
    for (int i = 0; i < kPerSide; ++i) {
      auto* ship = new Ship(range.flight, *shipType(typeId), centre + randomPointInBall(random) * 60);
      ship->setOrientation(Matrix3::fromForwardUp(-centre.normalized(), {0, 1, 0}));
      ship->setTeam(&side);
      ship->attachController(&pilots[i]);
      ship->setDamageMultiplier(damageMultiplier);
      ships.emplace_back(ship);
    }
  }

  BattleServices services;
  CombatPilot earthPilots[kPerSide];
  CombatPilot rizoRarPilots[kPerSide];
  test::WeaponRange range;
  std::vector<ObjectRef> ships;
};

TEST_F(ArmedBattleTest, BothSidesLoseShipsInTwoMinutesAndNothingIsLeftAfterTheFlight) {
  const int handlesBefore = handlePool().liveCount();
  // On equal terms the Earth fighters win without a loss; harder-hitting RizoRar guns make it a fight.
  launch(kEarthFighter, {0, 0, 200}, range.blue, earthPilots, 1);
  launch(kRizoRarFighter, {0, 0, -200}, range.red, rizoRarPilots, 5);
  for (const ObjectRef& ship : ships) ASSERT_FALSE(ship.objectAs<Ship>()->weapons().empty());

  bool breakupsSeen = false;
  for (int step = 0; step < 120 * 30; ++step) {
    range.runSteps(1);
    const RigidBody* broken = firstNonFiniteBody(range.flight);
    ASSERT_EQ(broken, nullptr) << "at " << range.flight.time();
    breakupsSeen = breakupsSeen || !test::objectsOf<ShipBreakup>(range.flight).empty();
  }
  int earthLost = 0, rizoRarLost = 0;
  for (size_t i = 0; i < ships.size(); ++i) {
    const auto* ship = ships[i].objectAs<Ship>();
    const bool lost = !ship || ship->state() == ShipState::Dying;
    (i < kPerSide ? earthLost : rizoRarLost) += lost;
  }
  EXPECT_GT(earthLost, 0);
  EXPECT_GT(rizoRarLost, 0);
  EXPECT_TRUE(breakupsSeen);

  range.flight.endFlight();
  EXPECT_EQ(range.flight.registryHead(), nullptr);
  ships.clear();
  EXPECT_EQ(handlePool().liveCount(), handlesBefore);
  for (BlockPool* pool : {&boltPool(), &shellPool(), &sparkPool(), &homingPool()}) EXPECT_EQ(pool->liveCount(), 0);
}

}  // namespace
}  // namespace karvossa

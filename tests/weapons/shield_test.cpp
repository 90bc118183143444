// The ram and energy shields raised by the ship's special: their lifetime, the energy-shield flag and the
// flicker of a seen shield.
#include <gtest/gtest.h>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/device_services.h"
#include "tests/weapons/weapon_range.h"
#include "weapons/energy_shield.h"
#include "weapons/ram_shield.h"

namespace karvossa {
namespace {

using test::objectsOf;

class ShieldTest : public ::testing::Test {
 protected:
  Ship& shieldedShip(uint32_t flag) {
    range.boxType.type.flags = flag;
    Ship& ship = range.ship({0, 0, -20});
    ship.raiseShield();
    return ship;
  }
  size_t shieldCount() const { return objectsOf<ShieldEffect>(range.flight).size(); }

  test::DeviceServices services;
  test::WeaponRange range;
};

TEST_F(ShieldTest, EachShieldLastsThreeSeconds) {
  test::TestShipType ramType, energyType;
  ramType.type.flags = ShipRamShield;
  energyType.type.flags = ShipEnergyShield;
  Ship& ram = *new Ship(range.flight, ramType.type, {-5, 0, -20});
  Ship& energy = *new Ship(range.flight, energyType.type, {5, 0, -20});
  ram.raiseShield();
  energy.raiseShield();
  const std::vector<ShieldEffect*> shields = objectsOf<ShieldEffect>(range.flight);
  ASSERT_EQ(shields.size(), 2u);
  EXPECT_NE(dynamic_cast<RamShield*>(shields[0]), nullptr);
  EXPECT_NE(dynamic_cast<EnergyShield*>(shields[1]), nullptr);
  EXPECT_EQ(ram.flags & EnergyShieldUp, 0);
  EXPECT_NE(energy.flags & EnergyShieldUp, 0);
  for (const ShieldEffect* shield : shields) EXPECT_NEAR(shield->endTime(), range.flight.time() + 3, 1e-5f);
  range.runSeconds(2.9f);
  EXPECT_EQ(shieldCount(), 2u);
  range.runSeconds(0.2f);
  EXPECT_EQ(shieldCount(), 0u);
  EXPECT_EQ(energy.flags & EnergyShieldUp, 0);
}

TEST_F(ShieldTest, AnEnergyShieldClearsTheFlagWhenItsShipDies) {
  Ship& ship = shieldedShip(ShipEnergyShield);
  range.runSeconds(0.5f);
  DamageInfo hit;
  hit.amount = 1000;
  hit.kind = DamageKind::Collision;
  ship.takeDamage(hit);
  ASSERT_EQ(ship.health(), 0);
  range.runSteps(1);
  EXPECT_EQ(shieldCount(), 0u);
  ASSERT_EQ(objectsOf<Ship>(range.flight).size(), 1u) << "the wreck is still there";
  EXPECT_EQ(ship.flags & EnergyShieldUp, 0);
}

TEST_F(ShieldTest, AShieldIsGoneWithItsShip) {
  delete &shieldedShip(ShipRamShield);
  range.runSteps(1);
  EXPECT_EQ(shieldCount(), 0u);
}

TEST_F(ShieldTest, ASeenShieldFlickersAndIsDrawnAtTheShip) {
  Ship& ship = shieldedShip(ShipEnergyShield);
  ShieldEffect& shield = *objectsOf<ShieldEffect>(range.flight).front();
  EffectList& list = range.flight.effectList;
  for (int frame = 0; frame < 20; ++frame) {
    list.setView({{}, Matrix3()}, 0.7f);
    ship.collect(range.flight.time(), list);
    shield.collect(range.flight.time(), list);
    ASSERT_EQ(list.transparent().size(), 1u);
    EXPECT_EQ(list.transparent().front().drawable, &shield);
    EXPECT_GE(shield.flicker(), 0.15f);
    EXPECT_LT(shield.flicker(), 0.2f);
  }
  list.setView({{}, Matrix3::fromForwardUp({0, 0, 1}, {0, 1, 0})}, 0.7f);
  shield.collect(range.flight.time(), list);
  EXPECT_TRUE(list.transparent().empty()) << "behind the camera";
}

}  // namespace
}  // namespace karvossa

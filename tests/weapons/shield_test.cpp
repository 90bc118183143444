// The ram and energy shields raised by the ship's special: their lifetime, the energy-shield flag, the flicker
// of a seen shield and where its hum is heard.
#include <gtest/gtest.h>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/device_services.h"
#include "tests/weapons/weapon_range.h"
#include "tests/world/test_sounds.h"
#include "weapons/energy_shield.h"
#include "weapons/ram_shield.h"
#include "world/ship_type.h"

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

TEST_F(ShieldTest, TheFollowedShipsShieldIsHeardWhereTheCameraSeesItThroughAChangeOfView) {
  // Raised in the chase view, the hum follows a change made during its 3 s as the engine's does: the listener's
  // axes are the camera's, and a ship the camera leaves is heard at its place in the world.
  const test::HeldSound hum(sharedShipMedia.shieldSound, "Sounds/Shield.wav");
  const Matrix3 turnedAround(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1));
  struct Case {
    const char* change;
    bool followed;
    Vector3 offset;  // the camera's in the ship's frame, and its turn from the ship's axes
    Matrix3 turn;
    Vector3 heard;  // in the listener's frame while followed, else in the world
  };
  const Case cases[] = {
      {"to the cockpit", true, {}, Matrix3(1.0f), {0, 0, 0}},
      {"looking behind", true, {0, 0.5f, -4}, turnedAround, {0, -0.5f, -4}},
      {"to another ship", false, {}, Matrix3(1.0f), {0, 0, -20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    range.boxType.type.flags = ShipEnergyShield;
    Ship& ship = range.ship({0, 0, -20});
    Ship& other = range.ship({0, 40, -20});
    range.flight.camera.attach(&ship, {0, 1, 5}, Matrix3(1.0f));
    ship.raiseShield();
    range.runSteps(1);
    range.flight.camera.attach(c.followed ? &ship : &other, c.offset, c.turn);
    range.runSteps(1);
    ASSERT_EQ(hum.voices().size(), 1u);
    const Voice& voice = *hum.voices()[0];
    EXPECT_EQ(voice.hasFlag(VoiceFlag::Relative), c.followed);
    EXPECT_NEAR(length(voice.position - c.heard), 0, 1e-4f) << voice.position;
    range.flight.camera.setTarget(nullptr);
    delete &ship;
    delete &other;
    range.runSteps(1);
  }
}

}  // namespace
}  // namespace karvossa

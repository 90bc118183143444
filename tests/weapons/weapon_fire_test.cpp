#include <gtest/gtest.h>

#include <vector>

#include "tests/weapons/weapon_range.h"
#include "weapons/weapon.h"
#include "world/message.h"

namespace karvossa {
namespace {

using test::WeaponRange;

// A weapon that counts its shots, each moving the next fire time on by its interval.
class CountingWeapon : public Weapon {
 public:
  CountingWeapon(Ship& owner, const WeaponMount& mount) : Weapon(owner, mount) { spec.FireInterval = 0.1f; }
  const WeaponSpec& getSpec() const override { return spec; }
  void fire(float time) override {
    shots.push_back(time);
    nextFireTime += spec.FireInterval;
  }

  GunSpec spec;
  std::vector<float> shots;
};

WeaponMount turretMount(float cosHalfCone = 0.5f) {
  WeaponMount mount;
  mount.position = {0, 0, -1};
  mount.cosHalfCone = cosHalfCone;
  return mount;
}

class WeaponFireTest : public ::testing::Test {
 protected:
  // Steps with a request in every step.
  void requestFor(CountingWeapon& weapon, int steps) {
    for (int i = 0; i < steps; ++i) {
      weapon.requestFire(0);
      range.runSteps(1);
    }
  }

  WeaponRange range;
  Ship& ship = range.ship({});
};

TEST_F(WeaponFireTest, RepeatedRequestsFireAtTheInterval) {
  auto& weapon = *new CountingWeapon(ship, turretMount());
  requestFor(weapon, 88);
  ASSERT_EQ(weapon.shots.size(), 30u);
  // Shot k may leave one step before k intervals have passed, never earlier, and never a step late.
  for (size_t k = 0; k < weapon.shots.size(); ++k) {
    const float due = 0.1f * static_cast<float>(k);
    EXPECT_GE(weapon.shots[k], due - kFireLeadTime - 1e-5f) << k;
    EXPECT_LE(weapon.shots[k], due + World::kStepLength + 1e-5f) << k;
  }
}

TEST_F(WeaponFireTest, AnIdleWeaponFiresAtOnceWithoutBacklog) {
  auto& weapon = *new CountingWeapon(ship, turretMount());
  range.runSeconds(10);
  requestFor(weapon, 1);
  ASSERT_EQ(weapon.shots.size(), 1u);
  EXPECT_FLOAT_EQ(weapon.shots[0], range.flight.time());
  requestFor(weapon, 1);
  EXPECT_EQ(weapon.shots.size(), 1u);
}

TEST_F(WeaponFireTest, PressingTheTriggerStartsTheIntervalNow) {
  auto& weapon = *new CountingWeapon(ship, turretMount());
  weapon.nextFireTime = -50;
  weapon.setTrigger(true);
  EXPECT_GE(weapon.nextFireTime, range.flight.time());
}

TEST_F(WeaponFireTest, OnlyTurretsFireOnAHeldTrigger) {
  auto& turret = *new CountingWeapon(ship, turretMount());
  auto& fixed = *new CountingWeapon(ship, turretMount(1.0f));
  turret.setTrigger(true);
  fixed.setTrigger(true);
  range.runSeconds(1);
  EXPECT_GE(turret.shots.size(), 9u);
  EXPECT_TRUE(fixed.shots.empty());
}

TEST_F(WeaponFireTest, WeaponsOffHoldsMountsInsideTheSphere) {
  auto& weapon = *new CountingWeapon(ship, turretMount());
  const float now = range.flight.time();
  // The mount point is at (0, 0, -1).
  EXPECT_FALSE(weapon.handleMessage(Message::weaponsOffIn({0, 0, -4}, 2, now + 8)));
  EXPECT_EQ(weapon.disabledUntil, -FLT_MAX);
  EXPECT_TRUE(weapon.handleMessage(Message::weaponsOffIn({0, 0, -2}, 2, now + 8)));
  EXPECT_TRUE(weapon.handleMessage(Message::weaponsOffIn({0, 0, -2}, 2, now + 3)));
  EXPECT_EQ(weapon.disabledUntil, now + 8);
  requestFor(weapon, 9 * 30);
  ASSERT_FALSE(weapon.shots.empty());
  EXPECT_GE(weapon.shots.front(), now + 8 - kFireLeadTime);
}

}  // namespace
}  // namespace karvossa

#include <gtest/gtest.h>

#include "tests/weapons/weapon_range.h"
#include "weapons/projectile_gun.h"
#include "weapons/shell_bullet.h"
#include "world/intercept_point.h"

namespace karvossa {
namespace {

using test::countObjects;
using test::WeaponRange;

// A turret on the ship's nose that looks all round.
WeaponMount turret() {
  WeaponMount mount;
  mount.position = {0, 0, -1.5f};
  mount.cosHalfCone = -1;
  return mount;
}

class GunTest : public ::testing::Test {
 protected:
  GunTest() {
    gun.BulletSpeed = 60;
    gun.BulletDuration = 2;
    gun.BulletDamage = 5;
    gun.FireInterval = 0.5f;
    scatter.BulletSpeed = 60;
    scatter.BulletDuration = 2;
    scatter.FireInterval = 5;
    scatter.ScatterCount = 4;
    scatter.ScatterInterval = 0.1f;
  }

  WeaponRange range;
  Ship& shooter = range.ship({}, &range.blue);
  GunSpec gun;
  ScatterSpec scatter;
};

TEST_F(GunTest, ATurretLeadsAMovingTargetAndHitsIt) {
  Ship& crossing = range.crossingShip({-20, 0, -60}, &range.red, 10);
  auto& turretGun = *new ProjectileGun(shooter, turret(), gun);
  turretGun.setTrigger(true);
  range.runSteps(2);
  ASSERT_EQ(countObjects<ShellBullet>(range.flight), 1);
  range.runSeconds(1.5f);
  EXPECT_LT(crossing.health(), 100);
  EXPECT_GE(range.pilot(shooter).stats.enemyHits, 1);
}

TEST_F(GunTest, ATargetBeyondReachIsDropped) {
  range.ship({0, 0, -1.5f - 121}, &range.red);
  auto& turretGun = *new ProjectileGun(shooter, turret(), gun);
  turretGun.setTrigger(true);
  range.runSeconds(2);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  EXPECT_EQ(turretGun.target.object(), nullptr);
}

TEST_F(GunTest, ATurretNeverShootsThroughItsOwnHull) {
  range.ship({0, 0, 30}, &range.red);
  auto& turretGun = *new ProjectileGun(shooter, turret(), gun);
  turretGun.setTrigger(true);
  range.runSeconds(2);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
}

TEST_F(GunTest, AChargeDelaysTheShotAndGrowsTheGlow) {
  gun.StartDuration = 0.5f;
  gun.StartPowerupRadius = 2;
  range.ship({0, 0, -40}, &range.red);
  auto& turretGun = *new ProjectileGun(shooter, turret(), gun);
  turretGun.setTrigger(true);
  range.runSteps(2);
  EXPECT_TRUE(turretGun.isCharging());
  range.runSeconds(0.4f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  range.runSeconds(0.2f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 1);
}

TEST_F(GunTest, ABurstEndsInItsPause) {
  gun.FireBurstCount = 3;
  gun.FireBurstPause = 1;
  range.ship({0, 0, -40}, &range.red);
  auto& turretGun = *new ProjectileGun(shooter, turret(), gun);
  turretGun.setTrigger(true);
  std::vector<float> shots;
  for (int step = 0; step < 100; ++step) {
    const int before = range.pilot(shooter).stats.shots;
    range.runSteps(1);
    if (range.pilot(shooter).stats.shots > before) shots.push_back(range.flight.time());
  }
  ASSERT_GE(shots.size(), 4u);
  // The third shot ends the burst: the next one waits the pause on top of the interval.
  EXPECT_NEAR(shots[2] - shots[1], 0.5f, World::kStepLength + 1e-4f);
  EXPECT_NEAR(shots[3] - shots[2], 1.5f, World::kStepLength + 1e-4f);
}

TEST_F(GunTest, AScatterShotIsFollowedByItsVolley) {
  range.ship({0, 0, -40}, &range.red);
  auto& scatterGun = *new ScatterGun(shooter, turret(), scatter);
  scatterGun.setTrigger(true);
  range.runSteps(1);
  const float shotTime = range.flight.time();
  // The shot and the first volley shot leave together, the others 0.1 s apart.
  EXPECT_EQ(range.pilot(shooter).stats.shots, 2);
  for (int step = 0; step < 12; ++step) {
    const int before = range.pilot(shooter).stats.shots;
    range.runSteps(1);
    if (range.pilot(shooter).stats.shots == before) continue;
    const float due = shotTime + 0.1f * static_cast<float>(before - 1);
    EXPECT_GE(range.flight.time(), due - 1e-4f);
    EXPECT_LT(range.flight.time(), due + World::kStepLength + 1e-4f);
  }
  EXPECT_EQ(range.pilot(shooter).stats.shots, 5);
}

TEST_F(GunTest, WeaponsOffEndsAVolley) {
  range.ship({0, 0, -40}, &range.red);
  auto& scatterGun = *new ScatterGun(shooter, turret(), scatter);
  scatterGun.setTrigger(true);
  range.runSteps(1);
  scatterGun.handleMessage(Message::weaponsOffIn(scatterGun.worldPosition, 1, range.flight.time() + 8));
  range.runSeconds(1);
  EXPECT_EQ(range.pilot(shooter).stats.shots, 2);
}

}  // namespace
}  // namespace karvossa

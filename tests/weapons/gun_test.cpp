#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "render/effect_list.h"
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
  float chargeStart = 0;
  while (!turretGun.isCharging() && range.flight.time() < 1) {
    chargeStart = range.flight.time();
    range.runSteps(1);
  }
  ASSERT_TRUE(turretGun.isCharging());
  // The glow on the muzzle grows from nothing to StartPowerupRadius over StartDuration; one seen from behind the
  // eye is not collected.
  const auto collectedGlow = [&](float renderTime, Vector3 eye) {
    EffectList list;
    list.setView({eye, Matrix3()}, 0.7f);
    turretGun.collect(renderTime, list);
    return list.transparent().empty() ? -1 : turretGun.glowSize();
  };
  const float sinceStart = range.flight.time() - chargeStart;  // the step the trigger was seen in, or the next
  ASSERT_LE(sinceStart, 2 * World::kStepLength + 1e-4f);
  for (const float later : {0.0f, 0.1f, 0.3f}) {
    const float grown = collectedGlow(range.flight.time() + later, {0, 0, 10});
    EXPECT_NEAR(grown, (sinceStart + later) / 0.5f * 2, World::kStepLength / 0.5f * 2 + 1e-4f) << later;
    EXPECT_NEAR(collectedGlow(range.flight.time() + later + 0.1f, {0, 0, 10}) - grown, 0.4f, 1e-4f) << later;
  }
  EXPECT_EQ(collectedGlow(range.flight.time(), {0, 0, -20}), -1) << "behind the eye";
  range.runSeconds(0.3f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  range.runSeconds(0.25f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 1);
  EXPECT_FALSE(turretGun.isCharging());
  EXPECT_EQ(collectedGlow(range.flight.time(), {0, 0, 10}), -1) << "no glow once the shot is off";
}

// A gun on the nose that covers 30 degrees about -z.
WeaponMount forwardGun() {
  WeaponMount mount;
  mount.position = {0, 0, -1.5f};
  mount.cosHalfCone = std::cos(30 * 3.14159265f / 180);
  return mount;
}

TEST_F(GunTest, AGunShootsOnlyWithinItsCone) {
  struct Case {
    const char* what;
    Vector3 enemy;
    bool shoots;
  };
  const Case cases[] = {{"ahead", {0, 0, -40}, true},
                        {"25 degrees off", {18.65f, 0, -40}, true},
                        {"35 degrees off", {28, 0, -40}, false},
                        {"abeam", {40, 0, -1.5f}, false}};
  // Each case at a place of its own, out of the others' reach.
  std::vector<std::pair<Ship*, ProjectileGun*>> guns;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Vector3 place(1000 * static_cast<float>(i + 1), 0, 0);
    Ship& gunShip = range.ship(place, &range.blue);
    range.ship(place + cases[i].enemy, &range.red);
    guns.emplace_back(&gunShip, new ProjectileGun(gunShip, forwardGun(), gun));
    guns.back().second->setTrigger(true);
  }
  range.runSeconds(1.5f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(range.pilot(*guns[i].first).stats.shots > 0, cases[i].shoots) << cases[i].what;
    EXPECT_EQ(guns[i].second->target.object() != nullptr, cases[i].shoots) << cases[i].what;
  }
}

TEST_F(GunTest, AHeldTargetIsSearchedAgainOnceASecond) {
  Ship& far = range.ship({0, 0, -100}, &range.red);
  auto& forward = *new ProjectileGun(shooter, forwardGun(), gun);
  forward.setTrigger(true);
  while (forward.target.object() != &far && range.flight.time() < 1) range.runSteps(1);
  ASSERT_EQ(forward.target.object(), &far);
  const float searched = range.flight.time();
  // A much nearer enemy comes into the cone: the gun aims on at the far one until it searches again, a second
  // after the last search.
  Ship& other = range.ship({0, 5, -20}, &range.red);
  while (range.flight.time() < searched + 1 - 2 * World::kStepLength) {
    range.runSteps(1);
    ASSERT_EQ(forward.target.object(), &far) << "kept until a second after the search, at " << range.flight.time();
  }
  // The search comes with the first shot from then on (one each FireInterval of 0.5 s).
  range.runSeconds(0.5f + 2 * World::kStepLength);
  EXPECT_EQ(forward.target.object(), &other);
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

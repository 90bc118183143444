#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/weapon_range.h"
#include "weapons/explosion.h"
#include "weapons/guided_missile.h"
#include "weapons/homing_bullet.h"
#include "weapons/weapon.h"

namespace karvossa {
namespace {

using test::countObjects;
using test::IdleWeapons;
using test::objectsOf;
using test::WeaponRange;

class HomingTest : public ::testing::Test {
 protected:
  HomingTest() {
    homing.BulletSpeed = 20;
    homing.BulletDuration = 6;
    homing.BulletDamage = 10;
    homing.BulletTurn = 0.05f;
  }

  WeaponRange range;
  Ship& shooter = range.ship({}, &range.blue);
  HomingSpec homing;
};

TEST_F(HomingTest, FindsATargetAndTurnsFromTheNextStepAtItsSpeed) {
  Ship& aside = range.ship({40, 0, -20}, &range.red);
  auto& bullet = *new HomingBullet(range.flight, shooter, {0, 0, -2}, {0, 0, -1}, homing, HomingKind::Weak);
  range.runSteps(1);
  EXPECT_EQ(bullet.target.object(), &aside);
  EXPECT_EQ(bullet.velocity, Vector3(0, 0, -20));
  range.runSteps(1);
  EXPECT_GT(bullet.velocity.x, 0);
  EXPECT_NEAR(length(bullet.velocity), 20, 1e-4f);
  const float turned = std::atan(0.05f);
  EXPECT_NEAR(std::acos(-bullet.velocity.z / 20), turned, 1e-3f);
}

TEST_F(HomingTest, SearchesAgainWhenItsTargetIsGone) {
  Ship& first = range.ship({40, 0, -20}, &range.red);
  auto& bullet = *new HomingBullet(range.flight, shooter, {0, 0, -2}, {0, 0, -1}, homing, HomingKind::Strong);
  range.runSteps(1);
  Ship& second = range.ship({-40, 0, -20}, &range.red);
  delete &first;
  range.runSteps(1);
  EXPECT_EQ(bullet.target.object(), &second);
}

// A far target is kept, with a ship flying alongside, until the shot asks again; then the near one wins.
TEST_F(HomingTest, AsksAgainEveryTwoSecondsAndTakesTheBetterTargetThen) {
  Ship& far = range.ship({0, 0, -400}, &range.red);
  auto& bullet = *new HomingBullet(range.flight, shooter, {0, 0, -2}, {0, 0, -1}, homing, HomingKind::Weak);
  range.runSteps(1);
  ASSERT_EQ(bullet.target.object(), &far);
  const float asked = bullet.nextRetargetTime;
  Ship& near = range.ship({}, &range.red);
  while (range.flight.time() <= asked) {
    ASSERT_EQ(bullet.target.object(), &far) << range.flight.time();
    near.setPosition(bullet.position + Vector3(15, 0, -5));
    range.runSteps(1);
  }
  EXPECT_EQ(bullet.target.object(), &near);
  EXPECT_FLOAT_EQ(bullet.nextRetargetTime, asked + 2);
}

class MissileTest : public HomingTest {
 protected:
  MissileTest() : saved_(sections::FighterMissile) {
    sections::FighterMissile.BulletSpeed = 30;
    sections::FighterMissile.BulletDuration = 1;
    sections::FighterMissile.BulletTurn = 0.1f;
  }
  ~MissileTest() override { sections::FighterMissile = saved_; }

 private:
  HomingSpec saved_;
};

TEST_F(MissileTest, ExplodesAtTheEndOfItsLifeAndWarnsNobody) {
  Ship& ahead = range.ship({0, 0, -60}, &range.red);
  new GuidedMissile(range.flight, &shooter, {0, 0, -2}, {0, 0, -30}, nullptr);
  range.runSeconds(0.9f);
  EXPECT_TRUE(range.pilot(ahead).messages.empty());
  EXPECT_EQ(countObjects<GuidedMissile>(range.flight), 1);
  range.runSeconds(0.2f);
  EXPECT_EQ(countObjects<GuidedMissile>(range.flight), 0);
  ASSERT_EQ(countObjects<Explosion>(range.flight), 1);
  for (ObjectHandle* handle = range.flight.registryHead(); handle; handle = handle->next) {
    if (auto* blast = dynamic_cast<Explosion*>(handle->object)) {
      EXPECT_EQ(blast->damage, 10);
      EXPECT_EQ(blast->kind, DamageKind::Blast);
      EXPECT_EQ(blast->owner.object(), &shooter);
    }
  }
}

TEST_F(MissileTest, WobblesWithoutATarget) {
  auto& missile = *new GuidedMissile(range.flight, &shooter, {0, 0, -2}, {0, 0, -30}, nullptr);
  range.runSeconds(0.5f);
  EXPECT_NE(missile.velocity.x, 0);
  EXPECT_NEAR(length(missile.velocity), 30, 1e-3f);
  EXPECT_GE(missile.wobbleAmplitude, 0.001f);
}

// Launched 45 degrees off a crossing ship: the first steps turn by the full limit, none by more.
TEST_F(MissileTest, TurnsAtItsLimitTowardACrossingTargetAndBlowsUpOnIt) {
  sections::FighterMissile.BulletDuration = 4;
  Ship& crossing = range.crossingShip({-40, 0, -40}, &range.red, 5);
  auto& missile = *new GuidedMissile(range.flight, &shooter, {0, 0, -2}, {0, 0, -30}, &crossing);
  const ObjectRef flying(&missile);
  float sharpest = 0;
  while (flying.object()) {
    const Vector3 before = missile.velocity;
    range.runSteps(1);
    if (!flying.object()) break;
    sharpest = std::max(sharpest, std::acos(std::clamp(dot(before, missile.velocity) / (30 * 30), -1.0f, 1.0f)));
  }
  EXPECT_NEAR(sharpest, std::atan(0.1f), 1e-3f);
  EXPECT_LT(range.flight.time(), 3) << "blown up on the target, not at the end of its time";
  const std::vector<Explosion*> blasts = objectsOf<Explosion>(range.flight);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_LT(length(blasts[0]->position - crossing.position()), 2);
  EXPECT_EQ(blasts[0]->damage, 10);
}

TEST(MissileAim, ALargeArmedShipIsHitAtItsNearestMountButTheFirst) {
  IdleWeapons services;
  WeaponRange range;
  test::TestShipType large({6, 6, 6});
  const Vector3 mounts[] = {{0, 0, 6}, {6, 0, 0}, {-6, 0, 0}};
  for (const Vector3& position : mounts) {
    large.type.weaponMounts.push_back({.position = position, .orientation = {}, .cosHalfCone = 1});
  }
  auto& armed = *new Ship(range.flight, large.type, {});
  Vector3 point, velocity;
  GuidedMissile::aimPoint(armed, {0, 0, 50}, point, velocity);
  EXPECT_EQ(point, Vector3(6, 0, 0));
  GuidedMissile::aimPoint(armed, {-50, 0, 0}, point, velocity);
  EXPECT_EQ(point, Vector3(-6, 0, 0));
  large.type.weaponMounts.resize(1);
  auto& single = *new Ship(range.flight, large.type, {0, 40, 0});
  GuidedMissile::aimPoint(single, {0, 40, 50}, point, velocity);
  EXPECT_EQ(point, single.position());
}

}  // namespace
}  // namespace karvossa

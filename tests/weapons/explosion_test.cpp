#include "weapons/explosion.h"

#include <gtest/gtest.h>

#include "tests/weapons/weapon_range.h"
#include "weapons/weapon.h"

namespace karvossa {
namespace {

using test::IdleWeapons;
using test::WeaponRange;

TEST(ExplosionDamage, FallsOffByItsKind) {
  WeaponRange range;
  Explosion generic(range.flight, {}, 10, 1, {1, 1, 1}, DamageKind::Blast, 80, false);
  MineSpec mineSpec;
  mineSpec.ExplosionRadius = 20;
  mineSpec.ExplosionDamage = 80;
  MineExplosion mine(range.flight, {}, mineSpec, nullptr, {1, 1, 1}, DamageKind::Blast);
  const struct {
    const Explosion* blast;
    float p, damage;
  } cases[] = {{&generic, 0, 80}, {&generic, 0.5f, 10}, {&generic, 1, 0}, {&mine, 0.5f, 80},
               {&mine, 0.7f, 80}, {&mine, 0.85f, 40},   {&mine, 1.2f, 0}};
  for (const auto& c : cases) EXPECT_NEAR(c.blast->damageAt(c.p), c.damage, 1e-3f) << c.p;
  EXPECT_FLOAT_EQ(generic.radiusAt(0.5f), 10 * 0.5f * 3.5f / 3);
  EXPECT_FLOAT_EQ(mine.radiusAt(0.5f), 10);
}

TEST(ExplosionReach, EachSmallBodyOnceAndNoLargeOne) {
  WeaponRange range;
  Ship& owner = range.ship({0, 40, 0}, &range.blue);
  auto& near = range.target({0, 0, -4}, 1);
  auto& largest = range.target({14, 0, 0}, 10);
  auto& tooLarge = range.target({-16, 0, 0}, 10.5f);
  auto& around = range.target({0, 0, 0}, 2);
  auto* blast = new Explosion(range.flight, {0, 0, 0}, 20, 1, {1, 1, 1}, DamageKind::Blast, 100, false);
  blast->setOwner(&owner);
  range.runSeconds(1.2f);
  ASSERT_EQ(near.hits.size(), 1u);
  EXPECT_EQ(near.hits[0].kind, DamageKind::Blast);
  EXPECT_EQ(near.hits[0].attacker, &owner);
  EXPECT_EQ(largest.hits.size(), 1u);
  EXPECT_TRUE(tooLarge.hits.empty());
  EXPECT_TRUE(around.hits.empty());
  EXPECT_GT(length(near.velocity()), 0);
  // The owner is credited with what the blast dealt, not what the targets took.
  EXPECT_FLOAT_EQ(range.pilot(owner).stats.enemyDamage, near.hits[0].amount + largest.hits[0].amount);
}

TEST(BlueExplosionTest, SwitchesWeaponsOffLongerTheEarlierItReachesThem) {
  IdleWeapons services;
  WeaponRange range;
  range.boxType.type.weaponMounts.resize(1);
  Ship& inside = range.ship({0, 0, 0});
  Ship& far = range.ship({0, 0, -22});
  const float start = range.flight.time();
  new BlueExplosion(range.flight, {0, 0, 0}, nullptr);
  range.runSeconds(2.2f);
  const float early = static_cast<Weapon&>(*inside.weapons()[0]).disabledUntil;
  const float late = static_cast<Weapon&>(*far.weapons()[0]).disabledUntil;
  EXPECT_NEAR(early, start + 15, 0.2f);
  EXPECT_GT(late, start + 8 + 1.7f);
  EXPECT_LT(late, start + 15);
  EXPECT_EQ(inside.health(), 100);
  EXPECT_EQ(length(inside.velocity()), 0);
}

}  // namespace
}  // namespace karvossa

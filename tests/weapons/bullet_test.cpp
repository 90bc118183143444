#include <gtest/gtest.h>

#include "core/resource_locator.h"
#include "render/effect_list.h"
#include "tests/weapons/weapon_range.h"
#include "tests/world/test_asteroid_types.h"
#include "tests/world/test_sounds.h"
#include "weapons/bolt_bullet.h"
#include "weapons/disruptor_bullet.h"
#include "weapons/explosion.h"
#include "weapons/impact_spark.h"
#include "weapons/persuader_bullet.h"
#include "weapons/shell_bullet.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid.h"
#include "world/message.h"
#include "world/race.h"

namespace karvossa {
namespace {

using test::countObjects;
using test::WeaponRange;

class BulletTest : public ::testing::Test {
 protected:
  BulletTest() {
    shell.BulletSpeed = 30;
    shell.BulletDuration = 2;
    shell.BulletDamage = 7;
  }
  ShellBullet& fire(Ship& owner, Vector3 from, Vector3 direction) {
    return *new ShellBullet(range.flight, owner, from, direction, shell, ProjectileBulletSound);
  }
  // An empty field of one rock type (boxes of half side 2), active around the point.
  AsteroidField& emptyFieldAround(Vector3 point) {
    resourceLocator.addSearchRoot("/mem");
    clearAsteroidTypes();
    test::loadBoxAsteroidTypes({{2, 1, 0}});
    range.flight.createAsteroidField(1, 0, {}, 700);
    range.flight.asteroidField->activateRegion({point, 20});
    return *range.flight.asteroidField;
  }
  void TearDown() override {
    if (!range.flight.asteroidField) return;
    range.flight.endFlight();
    clearAsteroidTypes();
    resourceLocator.clear();
  }

  WeaponRange range;
  GunSpec shell;
};

TEST_F(BulletTest, AHitHandsTheTargetItsDamageAndCreditsWhatItTook) {
  Ship& shooter = range.ship({0, 0, 0}, &range.blue);
  auto& target = range.target({0, 0, -12}, 1);
  fire(shooter, {0, 0, -2}, {0, 0, -1});
  range.runSeconds(0.4f);
  ASSERT_EQ(target.hits.size(), 1u);
  const DamageInfo& hit = target.hits[0];
  EXPECT_EQ(hit.amount, 7);
  EXPECT_EQ(hit.kind, DamageKind::Projectile);
  EXPECT_EQ(hit.attacker, &shooter);
  EXPECT_EQ(hit.direction, Vector3(0, 0, -1));
  EXPECT_NEAR(hit.point.z, -11, 1e-3f);
  const PilotStats& stats = range.pilot(shooter).stats;
  EXPECT_EQ(stats.shots, 1);
  EXPECT_EQ(stats.damageFired, 7);
  EXPECT_EQ(stats.enemyHits, 1);
  EXPECT_EQ(stats.enemyDamage, 3.5f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  EXPECT_EQ(countObjects<ImpactSpark>(range.flight), 1);
}

TEST_F(BulletTest, ABodyWithoutDamageStopsTheBulletAndCountsAsAnEnemyHitInFull) {
  Ship& shooter = range.ship({0, 0, 0}, &range.blue);
  range.rock({0, 0, -12}, 1);
  fire(shooter, {0, 0, -2}, {0, 0, -1});
  range.runSeconds(1);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  EXPECT_EQ(range.pilot(shooter).stats.enemyHits, 1);
  EXPECT_EQ(range.pilot(shooter).stats.enemyDamage, 7);
  EXPECT_EQ(range.pilot(shooter).stats.mateHits, 0);
}

TEST_F(BulletTest, AFieldAsteroidStopsTheBulletWhereItIsStruck) {
  AsteroidField& field = emptyFieldAround({0, 0, -12});
  field.addAsteroid(*asteroidTypes[0], {0, 0, -12}, Matrix3(1.0f), Vector3());
  ASSERT_EQ(field.asteroidCount(), 1);

  Ship& shooter = range.ship({0, 0, 0}, &range.blue);
  fire(shooter, {0, 0, -2}, {0, 0, -1});
  range.runSteps(1);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 1) << "still short of the rock";
  range.runSeconds(0.4f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  ASSERT_EQ(countObjects<ImpactSpark>(range.flight), 1);
  EXPECT_EQ(range.pilot(shooter).stats.enemyHits, 0);
  EXPECT_EQ(field.asteroidCount(), 1) << "a shell does not move the rock out of the field";
}

// A rock turning a quarter turn per step: the shot passes where the rock stood a step ago and misses where it
// stands now, so only the segment's start tested against the earlier pose finds the hit.
TEST_F(BulletTest, AFieldAsteroidIsSweptFromItsPoseOneStepBefore) {
  AsteroidField& field = emptyFieldAround({});
  const float hitTime = range.flight.time() + World::kStepLength;
  const Vector3 spin(0, 0, 3.14159265f / 2 * 30);
  field.addAsteroid(*asteroidTypes[0], {}, unspunBase(Matrix3(1.0f), spin, hitTime), spin);
  AsteroidField::SphereQuery query;
  field.beginSphereQuery(query, {{}, 5});
  FieldAsteroid* rock = field.nextInSphere(query);
  ASSERT_NE(rock, nullptr);
  // In the rock's frame the shot runs from (2, 5, 0) then to (0, -5, 0), through its middle.
  const Vector3 start = rock->orientationAt(hitTime - World::kStepLength).transform({2, 5, 0});
  const Vector3 end = rock->orientationAt(hitTime).transform({0, -5, 0});
  Vector3 unused;
  ASSERT_FALSE(rock->segmentHit({start, end}, hitTime, unused)) << "the rock as it stands now is missed";

  Ship& shooter = range.ship({0, 0, 100}, &range.blue);
  shell.BulletSpeed = length(end - start) / World::kStepLength;
  fire(shooter, start, (end - start).normalized());
  range.runSteps(1);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  EXPECT_EQ(countObjects<ImpactSpark>(range.flight), 1);
}

struct OwnerCase {
  float startDistance;  // in front of the owner's hull, flying back at it
  bool stopsOnOwner;
  int mateHits;  // the owner's own hull counts as a mate, credited with the whole shot
  float mateDamage;
};

TEST_F(BulletTest, TheOwnerIsSkippedForItsFirstTenthOfASecondThenCountsAsAMate) {
  const OwnerCase cases[] = {{0.5f, false, 0, 0}, {5.0f, true, 1, 7}};
  for (const OwnerCase& c : cases) {
    WeaponRange local;
    Ship& owner = local.ship({});
    auto& bullet =
        *new ShellBullet(local.flight, owner, {0, 0, -1 - c.startDistance}, {0, 0, 1}, shell, ProjectileBulletSound);
    const ObjectRef ref(&bullet);
    local.runSeconds(0.3f);
    EXPECT_EQ(ref.object() == nullptr, c.stopsOnOwner) << c.startDistance;
    EXPECT_EQ(owner.health(), 100);
    EXPECT_EQ(local.pilot(owner).stats.mateHits, c.mateHits) << c.startDistance;
    EXPECT_EQ(local.pilot(owner).stats.mateDamage, c.mateDamage) << c.startDistance;
  }
}

TEST_F(BulletTest, WarningsGoAheadOnceASecondButNeverToTheOwner) {
  shell.BulletSpeed = 5;
  shell.BulletDuration = 3;
  Ship& shooter = range.ship({0, 0, 0});
  Ship& ahead = range.ship({0, 0, -8});
  fire(shooter, {0, 0, -2}, {0, 0, -1});
  range.runSteps(1);
  ASSERT_EQ(range.pilot(ahead).messages.size(), 1u);
  EXPECT_EQ(range.pilot(ahead).messages[0].kind, MessageKind::ProjectileWarning);
  EXPECT_EQ(range.pilot(ahead).messages[0].warning.radius, 1.0f);
  range.runSeconds(2);
  const std::vector<Message>& messages = range.pilot(ahead).messages;
  ASSERT_GE(messages.size(), 2u);
  for (size_t i = 1; i < messages.size(); ++i) {
    EXPECT_FLOAT_EQ(messages[i].warning.time - messages[i - 1].warning.time, 1.0f);
  }
  EXPECT_TRUE(range.pilot(shooter).messages.empty());
}

TEST_F(BulletTest, AShellIsHeardByOneVoiceOnlyWhileNearTheCamera) {
  // Flying along x past the camera at the origin: one voice on the shell from the step it comes within a squared
  // distance of 50, none once it has left or gone.
  Ship& shooter = range.ship({0, 100, 0});
  const test::HeldSound whistle(races[static_cast<size_t>(shooter.type().race)].sounds[ProjectileBulletSound],
                                "Sounds/Bullet.wav");
  range.flight.camera.setPose({}, Matrix3());
  struct Case {
    const char* path;
    float miss;  // how far it passes from the camera
    float duration;
    int stepsHeard;
  };
  const Case cases[] = {
      {"passes by", 3, 2, 12},
      {"passes beyond hearing", 8, 2, 0},
      {"ends within hearing", 3, 0.7f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    shell.BulletDuration = c.duration;
    const ShellBullet* bullet = &fire(shooter, {-20.5f, c.miss, 0}, {1, 0, 0});
    const Voice* heard = nullptr;
    int stepsHeard = 0;
    for (int step = 0; step < 70; ++step) {
      range.runSteps(1);
      const bool flying = countObjects<ShellBullet>(range.flight) == 1;
      const bool near = flying && lengthSquared(bullet->position) < 50;
      const std::vector<const Voice*> voices = whistle.voices();
      ASSERT_EQ(voices.size(), near ? 1u : 0u) << "step " << step;
      if (!near) continue;
      ++stepsHeard;
      EXPECT_TRUE(heard == nullptr || voices[0] == heard) << "the same voice while near";
      heard = voices[0];
      EXPECT_EQ(voices[0]->position, bullet->position);
      EXPECT_EQ(voices[0]->velocity, bullet->velocity);
    }
    EXPECT_EQ(stepsHeard, c.stepsHeard);
  }
}

TEST_F(BulletTest, BoltsLoseTheirDamageInTheLastThirtyPercent) {
  GunSpec& fighter = sections::Fighter;
  const GunSpec saved = fighter;
  fighter.BulletSpeed = 10;
  fighter.BulletDuration = 1;
  fighter.BulletDamage = 10;
  auto& bolt = *new BoltBullet(range.flight, nullptr, {0, 0, 100}, {0, 0, 1}, 2.0f, BoltKind::Fighter);
  const struct { float age, damage; } cases[] = {{0.5f, 20}, {0.7f, 20}, {0.85f, 10}, {1.0f, 0}, {1.2f, 0}};
  for (const auto& c : cases) EXPECT_NEAR(bolt.getDamage(bolt.spawnTime + c.age), c.damage, 1e-3f) << c.age;
  fighter = saved;
}

TEST(PersuaderBulletCredit, ThePlayersPersuaderHitsAreNotCounted) {
  test::RecordingShipServices services;
  WeaponRange range;
  Ship& player = range.ship({}, &range.blue);
  Ship& wingman = range.ship({0, 30, 0}, &range.blue);
  services.playerShip = &player;
  EXPECT_FALSE(PersuaderBullet(range.flight, &player, {}, {0, 0, -1}, 1).creditsHits());
  EXPECT_TRUE(PersuaderBullet(range.flight, &wingman, {}, {0, 0, -1}, 1).creditsHits());
  EXPECT_FALSE(PersuaderBullet(range.flight, nullptr, {}, {0, 0, -1}, 1).creditsHits());
}

TEST_F(BulletTest, ADisruptorHitLeavesABlueBlast) {
  GunSpec& disruptor = sections::FighterDisruptor;
  const GunSpec saved = disruptor;
  disruptor.BulletSpeed = 30;
  disruptor.BulletDuration = 2;
  Ship& shooter = range.ship({0, 0, 0}, &range.blue);
  range.target({0, 0, -12}, 1);
  new DisruptorBullet(range.flight, &shooter, {0, 0, -2}, {0, 0, -1}, 1);
  range.runSeconds(0.4f);
  EXPECT_EQ(countObjects<DisruptorBullet>(range.flight), 0);
  EXPECT_EQ(countObjects<BlueExplosion>(range.flight), 1);
  disruptor = saved;
}

TEST(ImpactSparkLook, SparksAndGlowFadeWithDistance) {
  const struct {
    float distance;
    int sparks;
    bool glow;
  } cases[] = {{2, 32, true}, {50, 2, true}, {100, 1, true}, {120, 0, true}, {149, 0, true}, {151, 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImpactSpark::sparkCount(1 / c.distance), c.sparks) << c.distance;
    EXPECT_EQ(ImpactSpark::hasGlow(1 / c.distance), c.glow) << c.distance;
  }
}

// A frame is drawn up to a step past the spark's last live step: by then the flare has gone out, and stays out.
TEST_F(BulletTest, ASparkFlaresUpAndShrinksToNothingForGood) {
  auto& spark = *new ImpactSpark(range.flight, {});
  const struct {
    float age, size;
  } cases[] = {
      {0.1f, 0.4f}, {0.15f, 0.2f}, {0.2f, 0}, {0.2f + World::kStepLength / 2, 0}, {0.2f + World::kStepLength, 0}};
  EffectList list;
  for (const auto& c : cases) {
    list.setView({{0, 0, 10}, Matrix3()}, 0.7f);
    spark.collect(spark.startTime + c.age, list);
    EXPECT_NEAR(spark.size, c.size, 1e-5f) << c.age;
  }
}

TEST_F(BulletTest, ABulletThatTimesOutLeavesNoSpark) {
  Ship& shooter = range.ship({});
  fire(shooter, {0, 0, -2}, {0, 0, -1});
  range.runSeconds(2.2f);
  EXPECT_EQ(countObjects<ShellBullet>(range.flight), 0);
  EXPECT_EQ(countObjects<ImpactSpark>(range.flight), 0);
}

}  // namespace
}  // namespace karvossa

#include "weapons/mine.h"

#include <gtest/gtest.h>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/weapon_range.h"
#include "weapons/explosion.h"
#include "weapons/mine_launcher.h"
#include "weapons/shell_bullet.h"
#include "world/race.h"

namespace karvossa {
namespace {

using test::countObjects;
using test::WeaponRange;

class MineTest : public ::testing::Test {
 protected:
  MineTest() {
    spec.MineTimeout = 20;
    spec.MineSlowdown = 10;
    spec.MineTriggerRadius = 3;
    spec.ExplosionRadius = 15;
    spec.ExplosionDamage = 40;
    spec.FireMaxDistance = 150;
  }
  Mine& lay(Vector3 position, MineKind kind, Team* team) {
    auto& mine = *new Mine(range.flight, races[1], position, spec, kind);
    mine.setTeam(team);
    return mine;
  }

  WeaponRange range;
  MineSpec spec;
};

TEST_F(MineTest, ALaunchedMineStopsAtItsAimPoint) {
  const Vector3 velocity = MineLauncher::launchVelocity({0, 0, -80}, 10);
  EXPECT_NEAR(length(velocity), 40, 1e-3f);
  EXPECT_EQ(MineLauncher::launchVelocity({}, 10), Vector3());
  Mine& mine = lay({}, MineKind::Explosive, &range.blue);
  mine.setVelocity(velocity);
  range.runSeconds(4.2f);
  EXPECT_EQ(length(mine.velocity()), 0);
  EXPECT_NEAR(mine.position().z, -80, 2);
}

TEST_F(MineTest, AFixedLauncherDropsItsMinesAhead) {
  Ship& layer = range.ship({}, &range.blue);
  WeaponMount fixed;
  auto& launcher = *new MineLauncher(layer, fixed, spec, MineKind::Explosive);
  launcher.requestFire(0);
  range.runSteps(1);
  ASSERT_EQ(countObjects<Mine>(range.flight), 1);
  range.runSeconds(5);
  for (ObjectHandle* handle = range.flight.registryHead(); handle; handle = handle->next) {
    if (auto* mine = dynamic_cast<Mine*>(handle->object)) {
      EXPECT_NEAR(mine->position().z, -100, 2);
      EXPECT_EQ(mine->team(), &range.blue);
    }
  }
}

// A launcher that looks all round.
WeaponMount turretMount() {
  WeaponMount mount;
  mount.cosHalfCone = -1;
  return mount;
}

TEST_F(MineTest, ATurretLauncherAimsAtAnEnemyBetweenItsBlastAndItsReach) {
  struct Case {
    const char* what;
    Vector3 enemy;
    bool launches;
  };
  const Case cases[] = {{"in reach", {0, 0, -60}, true},
                        {"within its own blast", {0, 0, -10}, false},
                        {"beyond FireMaxDistance", {0, 0, -170}, false}};
  for (const Case& c : cases) {
    WeaponRange local;
    Ship& layer = local.ship({}, &local.blue);
    local.ship(c.enemy, &local.red);
    auto& launcher = *new MineLauncher(layer, turretMount(), spec, MineKind::Explosive);
    launcher.setTrigger(true);
    local.runSteps(1);
    ASSERT_EQ(countObjects<Mine>(local.flight), c.launches ? 1 : 0) << c.what;
    for (ObjectHandle* handle = local.flight.registryHead(); handle; handle = handle->next) {
      if (auto* mine = dynamic_cast<Mine*>(handle->object)) {
        EXPECT_GT(dot(mine->velocity().normalized(), c.enemy.normalized()), 0.999f) << c.what << ": toward it";
      }
    }
  }
}

TEST_F(MineTest, ABlockedLineMakesTheLauncherTryAgainHalfASecondToOneAndAHalfLater) {
  spec.FireInterval = 5;  // so that only the retry can bring the launch before it
  Ship& layer = range.ship({}, &range.blue);
  range.ship({0, 0, -60}, &range.red);
  RigidBody& rock = range.rock({0, 0, -30}, 4);
  auto& launcher = *new MineLauncher(layer, turretMount(), spec, MineKind::Explosive);
  launcher.setTrigger(true);
  range.runSteps(1);
  const float tried = range.flight.time();
  EXPECT_EQ(countObjects<Mine>(range.flight), 0);
  delete &rock;
  while (countObjects<Mine>(range.flight) == 0 && range.flight.time() < tried + 3) range.runSteps(1);
  EXPECT_EQ(countObjects<Mine>(range.flight), 1);
  const float retry = range.flight.time() - tried;
  EXPECT_GE(retry, 0.5f - World::kStepLength);
  EXPECT_LE(retry, 1.5f + World::kStepLength);
}

TEST_F(MineTest, AnEnemyInsideTriggersItOnlyOnceArmed) {
  const ObjectRef mine(&lay({}, MineKind::Explosive, &range.blue));
  range.ship({0, 0, -3}, &range.red);
  range.runSeconds(2.9f);
  EXPECT_NE(mine.object(), nullptr);
  range.runSeconds(1.2f);
  EXPECT_EQ(mine.object(), nullptr);
  EXPECT_EQ(countObjects<MineExplosion>(range.flight), 1);
}

TEST_F(MineTest, AFriendInsideKeepsItQuiet) {
  const ObjectRef mine(&lay({}, MineKind::Explosive, &range.blue));
  range.ship({0, 0, -3}, &range.red);
  range.ship({0, 0, 3}, &range.blue);
  range.runSeconds(5);
  EXPECT_NE(mine.object(), nullptr);
}

TEST_F(MineTest, ShotsSetOffAllButTimedMinesAndBlastsNone) {
  const struct {
    MineKind kind;
    DamageKind hit;
    bool goesOff;
  } cases[] = {{MineKind::Explosive, DamageKind::Projectile, true},
               {MineKind::Freeze, DamageKind::Beam, true},
               {MineKind::Cluster, DamageKind::Blast, false},
               {MineKind::Timed, DamageKind::Projectile, false},
               {MineKind::Explosive, DamageKind::Collision, false}};
  for (const auto& c : cases) {
    WeaponRange local;
    auto& mine = *new Mine(local.flight, races[1], {}, spec, c.kind);
    const ObjectRef ref(&mine);
    DamageInfo hit;
    hit.amount = 5;
    hit.kind = c.hit;
    const bool shot = c.hit == DamageKind::Projectile || c.hit == DamageKind::Beam;
    EXPECT_EQ(mine.takeDamage(hit), shot ? 5.0f : 0.0f);
    local.runSteps(1);
    EXPECT_EQ(ref.object() == nullptr, c.goesOff) << static_cast<int>(c.kind);
  }
}

// A shell that hits a mine half a second after launch, long before it is armed, sets it off with its own blast;
// the blast sets off no mine beside it.
TEST_F(MineTest, AShotSetsOffAnUnarmedMineWithItsBlast) {
  GunSpec shell;
  shell.BulletSpeed = 60;
  shell.BulletDuration = 2;
  shell.BulletDamage = 5;
  const struct {
    MineKind kind;
    bool freezes;
  } cases[] = {{MineKind::Explosive, false}, {MineKind::Cluster, false}, {MineKind::Freeze, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    WeaponRange local;
    Ship& shooter = local.ship({0, 0, 30}, &local.red);
    auto& mine = *new Mine(local.flight, races[1], {}, spec, c.kind);
    mine.setTeam(&local.blue);
    const ObjectRef shot(&mine);
    const ObjectRef beside(new Mine(local.flight, races[1], {5, 0, 0}, spec, MineKind::Explosive));
    local.runSeconds(0.5f);
    ASSERT_FALSE(mine.isArmed(local.flight.time()));
    new ShellBullet(local.flight, shooter, {0, 0, 10}, {0, 0, -1}, shell, ProjectileBulletSound);
    const float fired = local.flight.time();
    while (shot.object() && local.flight.time() < fired + 1) local.runSteps(1);
    ASSERT_EQ(shot.object(), nullptr) << "the shot set it off";
    EXPECT_LT(local.flight.time(), fired + 0.4f);
    const std::vector<MineExplosion*> blasts = test::objectsOf<MineExplosion>(local.flight);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(dynamic_cast<FreezeExplosion*>(blasts[0]) != nullptr, c.freezes);
    EXPECT_LT(length(blasts[0]->position), 0.5f);
    local.runSeconds(2);
    EXPECT_NE(beside.object(), nullptr) << "untouched by the blast";
  }
}

// A freeze mine keeps its FreezeDuration as the explosion's damage: its blast freezes every small ship in reach
// for that long, but not one with its shield up nor a large one.
TEST_F(MineTest, AFreezeMineFreezesTheSmallUnshieldedShipsInItsBlast) {
  spec.ExplosionDamage = 7;  // the section's FreezeDuration
  test::TestShipType largeType({2.5f, 2.5f, 2.5f});
  const ObjectRef mine(&lay({}, MineKind::Freeze, &range.blue));
  Ship& small = range.ship({0, 0, -2.5f}, &range.red);
  Ship& shielded = range.ship({0, 4, -4}, &range.red);
  shielded.flags |= EnergyShieldUp;
  Ship& large = *new Ship(range.flight, largeType.type, {0, -8, -4});
  large.setTeam(&range.red);
  ASSERT_LT(small.radius(), 2);
  ASSERT_GE(large.radius(), 2);
  float blast = 0;
  while (mine.object() && range.flight.time() < 5) {
    range.runSteps(1);
    blast = range.flight.time();
  }
  ASSERT_EQ(mine.object(), nullptr) << "the mine went off";
  bool froze = false;
  for (int step = 0; step < 10 && !froze; ++step) {
    range.runSteps(1);
    froze = small.frozenUntil() > range.flight.time();
  }
  ASSERT_TRUE(froze);
  EXPECT_NEAR(small.frozenUntil(), blast + 7, 0.5f);
  EXPECT_EQ(small.health(), 100) << "freezing does no damage";
  EXPECT_LT(shielded.frozenUntil(), range.flight.time());
  EXPECT_LT(large.frozenUntil(), range.flight.time());
  range.runSeconds(3);
  EXPECT_GT(small.frozenUntil(), range.flight.time()) << "still frozen 3 s on";
}

TEST_F(MineTest, TimedMinesWaitForTheirTimeAndOthersJustGo) {
  spec.MineTimeout = 6;
  const ObjectRef timed(&lay({}, MineKind::Timed, &range.blue));
  const ObjectRef explosive(&lay({0, 30, 0}, MineKind::Explosive, &range.blue));
  range.ship({0, 0, -2}, &range.red);
  range.runSeconds(5.8f);
  EXPECT_NE(timed.object(), nullptr);
  range.runSeconds(0.4f);
  EXPECT_EQ(timed.object(), nullptr);
  EXPECT_EQ(explosive.object(), nullptr);
  EXPECT_EQ(countObjects<MineExplosion>(range.flight), 1);
}

TEST_F(MineTest, EveryBodyInRangeIsWarned) {
  lay({}, MineKind::Timed, &range.blue);
  Ship& friendShip = range.ship({0, 0, 10}, &range.blue);
  Ship& farShip = range.ship({0, 0, 60}, &range.red);
  range.runSeconds(1.1f);
  ASSERT_FALSE(range.pilot(friendShip).messages.empty());
  EXPECT_EQ(range.pilot(friendShip).messages[0].kind, MessageKind::MineWarning);
  EXPECT_EQ(range.pilot(friendShip).messages[0].warning.radius, 15);
  EXPECT_TRUE(range.pilot(farShip).messages.empty());
}

}  // namespace
}  // namespace karvossa

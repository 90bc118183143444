/*
 * Flies ships in a small test flight and checks how they answer damage, contact impulses,
 * freezing, shields and controllers. The flight and its clock come from the flight fixture, while
 * the recording services note as text what a ship asks of its surroundings and tell it who the
 * player and the enemies are. A ship draws its limits from its type, so a test sets the type's
 * values first and builds the ship afterwards. Many checks read the result of takeDamage or
 * applyImpulse at once; those about wrecks and smoke also run the flight forward.
 */
#include "world/ship.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/controls.h"
#include "render/shared_media.h"
#include "tests/world/test_ships.h"
#include "tests/world/test_sounds.h"
#include "world/field_asteroid_body.h"
#include "world/message.h"
#include "world/player_controller.h"

namespace karvossa {
namespace {

using test::CommandController;
using test::FlightFixture;
using test::RecordingShipServices;
using test::TestShipType;

// Steers nothing and offers its own statistics record, so that a test can read what a ship credits
// to its pilot without a real player attached.
class StatsPilot : public Controller {
 public:
  void update(float) override {}
  PilotStats* pilotStats() override { return &stats; }
  PilotStats stats;
};

class ShipTest : public ::testing::Test, public FlightFixture {
 protected:
  ShipTest() { fighter.type.flags = ShipFighter; }
  // Before the types go.
  void TearDown() override { flight.endFlight(); }

  // The tests leave the ship to the flight: a wreck goes by itself when its break-up is over, and
  // the others stay until TearDown ends the flight. A pointer kept past that point must not be
  // used.
  Ship* ship(const ShipType& type, Vector3 position = {}) { return new Ship(flight, type, position); }
  DamageInfo damage(float amount, DamageKind kind, Ship* attacker = nullptr) {
    DamageInfo info;
    info.amount = amount;
    info.kind = kind;
    info.attacker = attacker;
    return info;
  }

  RecordingShipServices services;
  TestShipType fighter;
  // The three numbers are half extents of the hull box, which gives a radius of sqrt(36 + 9 +
  // 100), about 12.
  TestShipType cruiser{{6, 3, 10}};
  Team playerSide, enemySide;
};

TEST_F(ShipTest, ConstructionTakesTheTypesHealthMassAndStartValues) {
  fighter.type.params.Health = 60;
  Ship* s = ship(fighter.type, {1, 2, 3});
  EXPECT_EQ(s->health(), 60);
  EXPECT_FLOAT_EQ(s->mass(), 8);
  EXPECT_EQ(s->proxy().kind, BodyProxy::ShipBody);
  EXPECT_EQ(s->kind(), RigidBody::ShipKind);
  EXPECT_EQ(s->team(), &defaultTeam);
  EXPECT_EQ(s->flags, Visible);
  EXPECT_EQ(s->state(), ShipState::Flying);
  EXPECT_GE(s->animationPhase(), 0);
  EXPECT_LT(s->animationPhase(), 10000);
  EXPECT_GE(s->nextSmokeHealth(), 30);  // 0.5 to 0.7 of 60
  EXPECT_LE(s->nextSmokeHealth(), 42);
  EXPECT_EQ(s->repairPool(), 37.5f);
  EXPECT_EQ(s->damageable(), s);
}

// Roles: the player's ship, an AI ship of either side; attackers: a fighter or a cruiser.
TEST_F(ShipTest, DamageScalingByRoleAttackerAndKind) {
  Ship* playerShip = ship(fighter.type);
  Ship* aiFighter = ship(fighter.type, {10, 0, 0});
  Ship* aiCruiser = ship(cruiser.type, {50, 0, 0});
  Ship* enemyFighter = ship(fighter.type, {-10, 0, 0});
  services.playerShip = playerShip;
  struct Case {
    const char* what;
    Ship* victim;
    Ship* attacker;
    DamageKind kind;
    float applied;
  };
  // Each case deals 70. What is left depends on victim, attacker and kind together: a fighter's
  // blast on the player is cut to 10 while its gun is not, and a fighter ramming a fighter does 70
  // x 0.07 = 4.9 but hits a cruiser in full.
  const Case cases[] = {
      {"player hit by a cruiser gun", playerShip, aiCruiser, DamageKind::Projectile, 10},
      {"player hit by a fighter gun", playerShip, aiFighter, DamageKind::Projectile, 70},
      {"player hit by a fighter blast", playerShip, aiFighter, DamageKind::Blast, 10},
      {"player rammed by a fighter", playerShip, aiFighter, DamageKind::Collision, 70},
      {"fighter rams fighter", aiFighter, enemyFighter, DamageKind::Collision, 70 * 0.07f},
      {"fighter rams cruiser", aiCruiser, aiFighter, DamageKind::Collision, 70},
      {"fighter shot by a fighter", aiFighter, enemyFighter, DamageKind::Projectile, 70},
  };
  for (const Case& c : cases) {
    c.victim->flags |= Invulnerable;  // keeps every case at full health
    EXPECT_NEAR(c.victim->takeDamage(damage(70, c.kind, c.attacker)), c.applied, 1e-4) << c.what;
    EXPECT_EQ(c.victim->health(), 100) << c.what;
  }
  aiCruiser->damageTakenFactor = 0.5f;
  // Drops the Invulnerable flag that the loop left on the cruiser; with it the damage would be
  // reported but the health would stay at 100.
  aiCruiser->flags = Visible;
  EXPECT_FLOAT_EQ(aiCruiser->takeDamage(damage(30, DamageKind::Beam)), 15);
  EXPECT_FLOAT_EQ(aiCruiser->health(), 85);
}

TEST_F(ShipTest, HitsShakeTheCameraOnlyOnTheShipItFollows) {
  Ship* followed = ship(fighter.type);
  Ship* other = ship(fighter.type, {10, 0, 0});
  flight.camera.attach(followed, Vector3(), Matrix3(1.0f));
  struct Case {
    DamageKind kind;
    float amount;
    float amplitude;  // 0: no shake
    float release;
  };
  const Case cases[] = {
      {DamageKind::Collision, 0.5f, 0.05f, 0.5f},
      {DamageKind::Blast, 5, 0.1f, 0.5f},
      {DamageKind::Projectile, 5, 0.01f, 0.3f},
      {DamageKind::Beam, 5, 0, 0},
      {DamageKind::Freeze, 1, 0, 0},  // accepted, as the followed fighter has no shield
  };
  for (const Case& c : cases) {
    flight.camera.clearShakes();
    followed->takeDamage(damage(c.amount, c.kind));
    other->takeDamage(damage(c.amount, c.kind));
    if (c.amplitude == 0) {
      EXPECT_TRUE(flight.camera.shakes().empty());
      continue;
    }
    // One entry, not two, shows that the same hit on the other ship added none. This has to be an
    // ASSERT, since the next line reads the first entry.
    ASSERT_EQ(flight.camera.shakes().size(), 1u) << static_cast<int>(c.kind);
    const CameraShake& shake = flight.camera.shakes()[0];
    EXPECT_FLOAT_EQ(shake.amplitude, c.amplitude);
    EXPECT_FLOAT_EQ(shake.start, flight.time());
    EXPECT_FLOAT_EQ(shake.holdEnd, shake.start);
    EXPECT_FLOAT_EQ(shake.releaseEnd, shake.start + c.release);
  }
  flight.camera.clearShakes();
  followed->flags |= Invulnerable;
  followed->takeDamage(damage(5, DamageKind::Blast));
  EXPECT_TRUE(flight.camera.shakes().empty());
}

TEST_F(ShipTest, DeathReturnsTheHealthLeftStartsTheBreakUpAndLeavesTheTeam) {
  Ship* s = ship(fighter.type);
  s->setTeam(&enemySide);
  EXPECT_EQ(enemySide.members().size(), 1u);
  // Leaves 10 of the 100 health, so the next hit of 15 overshoots and takeDamage returns the 10 it
  // could really take away.
  s->takeDamage(damage(90, DamageKind::Beam));
  EXPECT_FLOAT_EQ(s->takeDamage(damage(15, DamageKind::Beam)), 10);
  EXPECT_EQ(s->health(), 0);
  EXPECT_EQ(s->state(), ShipState::Dying);
  // No step has run yet, so the end time equals the length of the break-up, which grows with the
  // square root of the radius.
  EXPECT_NEAR(s->stateEnd(), std::sqrt(s->radius()) + 1, 1e-5);
  EXPECT_EQ(s->team(), &defaultTeam);
  EXPECT_TRUE(enemySide.members().empty());
  EXPECT_GT(length(s->angularVelocity()), 0);
  EXPECT_GE(dot(s->velocity(), s->forward()), 0.4f / 8) << "pushed forward by 0.4 to 0.8 over its mass";
  EXPECT_LE(dot(s->velocity(), s->forward()), 0.8f / 8);
  EXPECT_EQ(s->takeDamage(damage(5, DamageKind::Beam)), 0);

  // The Earth fighter's wreck drifts until the hull time, then ejects a pod and is gone.
  runSeconds(s->stateEnd() + 0.1f);
  // Comparing the whole list shows that the pod came once and that nothing else was asked for. The
  // wreck has been removed by now, so s must not be used from here on.
  EXPECT_EQ(services.calls, std::vector<std::string>{"escape pod"});
  EXPECT_EQ(flight.registryHead(), nullptr);
}

TEST_F(ShipTest, OnlyEarthFightersLeaveAPod) {
  cruiser.type.flags = 0;
  fighter.type.flags = ShipFighter;
  fighter.type.race = 2;
  // The list is complete before the loop starts, so both ships exist when the first is destroyed.
  // One is no fighter and the other is of another race, so each fails a different half of the
  // condition.
  for (Ship* s : {ship(cruiser.type), ship(fighter.type, {30, 0, 0})}) s->takeDamage(damage(1000, DamageKind::Beam));
  runSeconds(5);
  EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "escape pod"), 0);
  EXPECT_EQ(flight.registryHead(), nullptr);
}

TEST_F(ShipTest, FreezeStacksOnlyOnSmallShipsWithoutShield) {
  Ship* small = ship(fighter.type);
  small->takeDamage(damage(1, DamageKind::Freeze));
  // Freezing takes no health, hence the zero. The amount is a time: the first hit freezes until 1
  // and the second adds its 2 to that end, giving 3, where a fresh start would give 2.
  EXPECT_EQ(small->takeDamage(damage(2, DamageKind::Freeze)), 0);
  EXPECT_FLOAT_EQ(small->frozenUntil(), 3);
  Ship* large = ship(cruiser.type, {40, 0, 0});
  large->takeDamage(damage(2, DamageKind::Freeze));
  EXPECT_LT(large->frozenUntil(), 0);
  small->flags |= EnergyShieldUp;
  small->takeDamage(damage(2, DamageKind::Freeze));
  EXPECT_FLOAT_EQ(small->frozenUntil(), 3);
}

TEST_F(ShipTest, ShieldsTakeTheTypesHealthOffEachHit) {
  Ship* s = ship(fighter.type);
  s->flags |= EnergyShieldUp;
  // The shield absorbs up to the type's health of 100 from a single hit, so nothing of 30 is left.
  // A collision passes this kind of shield whole.
  EXPECT_EQ(s->takeDamage(damage(30, DamageKind::Projectile)), 0);
  EXPECT_FLOAT_EQ(s->takeDamage(damage(30, DamageKind::Collision)), 30);
  EXPECT_EQ(s->state(), ShipState::Recoil) << "a small ship recoils from a collision";

  fighter.type.flags = ShipRamShield;
  Ship* rammer = ship(fighter.type, {0, 0, -20});
  Ship* attacker = ship(cruiser.type, {0, 0, -60});
  // The reflection is ten times 20, twice what a ship of 100 health can bear. The small factor
  // cuts it to 2, so the attacker survives and its loss can be measured.
  attacker->damageTakenFactor = 0.01f;
  rammer->raiseShield();
  DamageInfo front = damage(20, DamageKind::Collision, attacker);
  // The contact point decides whether the ram shield covers a hit: one unit ahead of the ship is
  // covered, one unit behind is not.
  front.point = rammer->position() + rammer->forward();
  EXPECT_EQ(rammer->takeDamage(front), 0);
  EXPECT_FLOAT_EQ(attacker->health(), 100 - 200 * 0.01f) << "ten times the hit goes back to the rammed";
  DamageInfo behind = front;
  behind.point = rammer->position() - rammer->forward();
  behind.attacker = nullptr;
  EXPECT_FLOAT_EQ(rammer->takeDamage(behind), 20);
}

// A frontal hit on a raised ram shield sends ten times the scaled damage back to the rammed ship and credits half
// of that, 5 x 15, whatever the rammed ship's own shield, health or death lets through; the reflection is not sent
// on again.
TEST_F(ShipTest, ARamShieldCreditsHalfOfWhatItSendsBackAndNeverReflectsAReflection) {
  fighter.type.flags = ShipRamShield;
  struct Case {
    const char* what;
    bool shielded;     // the rammed ship's own ram shield faces the hit
    float wear;        // beam damage the rammed ship took before
    float healthLeft;  // the rammed ship's after the reflection
  };
  // In the second case the wear leaves 20 health, which the 150 uses up. In the third the rammed
  // ship is dying and has already gone over to the default team, yet the hit still counts as one
  // on an enemy.
  const Case cases[] = {
      {"shielded", true, 0, 50},  // 150 sent back, of which its own shield takes 100
      {"worn down", false, 80, 0},
      {"already dying", false, 100, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ship* rammer = ship(fighter.type, {x, 0, 0});
    Ship* rammed = ship(fighter.type, {x, 0, -10});
    // A half turn about the vertical axis makes the two ships face each other, so the contact
    // point midway between them lies ahead of both.
    rammed->setOrientation(Matrix3({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
    rammer->setTeam(&playerSide);
    rammed->setTeam(&enemySide);
    if (c.wear > 0) rammed->takeDamage(damage(c.wear, DamageKind::Beam));
    // Lives for one case while the ship stays in the flight, so it is detached before the loop
    // body ends; otherwise the ship would keep a pointer to a dead object.
    StatsPilot pilot;
    rammer->attachController(&pilot);
    rammer->raiseShield();
    if (c.shielded) rammed->raiseShield();
    DamageInfo hit = damage(15, DamageKind::Collision, rammed);
    hit.point = {x, 0, -5};
    EXPECT_EQ(rammer->takeDamage(hit), 0) << "the shield takes the type's health off";
    EXPECT_FLOAT_EQ(rammed->health(), c.healthLeft);
    // Full health shows that the rammed ship's shield did not send the 150 back once more.
    EXPECT_FLOAT_EQ(rammer->health(), 100);
    EXPECT_EQ(pilot.stats.enemyHits, 1);
    EXPECT_FLOAT_EQ(pilot.stats.enemyDamage, 75);
    rammer->detachController(&pilot);
    x += 100;
  }
}

// The contact response marks the first body of a pair to play the impact sound where they touch.
TEST_F(ShipTest, AnImpactMarkedForSoundPlaysTheSmallCollisionSoundAtTheContact) {
  const test::HeldSound impact(smallCollisionSound, "Sounds/CollisionSmall.wav");
  Ship* s = ship(fighter.type);
  Impulse impulse;
  impulse.point = {1, 2, 3};
  impulse.linear = {0.5f, 0, 0};
  impulse.playSound = false;
  s->applyImpulse(impulse);
  EXPECT_TRUE(impact.voices().empty()) << "the second body of a pair is silent";
  impulse.playSound = true;
  s->applyImpulse(impulse);
  ASSERT_EQ(impact.voices().size(), 1u);
  const Voice& voice = *impact.voices()[0];
  EXPECT_EQ(voice.position, Vector3(1, 2, 3));
  EXPECT_EQ(voice.priority, 150);
  EXPECT_EQ(voice.referenceDistance, 3.0f);
  EXPECT_FALSE(voice.hasFlag(VoiceFlag::Looping));
}

TEST_F(ShipTest, InvulnerableShipReportsDamageButNeverDies) {
  Ship* carrier = ship(cruiser.type);
  carrier->flags |= Invulnerable;
  // The full 500 comes back although the ship has 100 health: the cut to the health left, which a
  // dying ship's last hit gets, does not apply here.
  EXPECT_FLOAT_EQ(carrier->takeDamage(damage(500, DamageKind::Blast)), 500);
  EXPECT_EQ(carrier->health(), 100);
  EXPECT_EQ(carrier->state(), ShipState::Flying);
}

TEST_F(ShipTest, SmokeTrailsStartEvenlyAsHealthFalls) {
  // Four smoke points give four thresholds, evenly spaced from the first one down: a first
  // threshold of 60 would give 60, 45, 30 and 15.
  for (int i = 0; i < 4; ++i) fighter.type.smokePoints.push_back({{static_cast<float>(i), 0, 0}, {}});
  Ship* s = ship(fighter.type);
  const float first = s->nextSmokeHealth();
  std::vector<float> thresholds;
  while (s->health() > 1) {
    const float before = s->nextSmokeHealth();
    // Each hit is far smaller than the gap between thresholds, at least 50 / 4 = 12.5, so one pass
    // cannot cross two of them. The loop ends at 1 health, before the ship would die.
    s->takeDamage(damage(0.25f, DamageKind::Beam));
    runSteps(1);
    if (s->nextSmokeHealth() != before) thresholds.push_back(before);
  }
  ASSERT_EQ(thresholds.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(thresholds[i], first * (4 - i) / 4, 1e-4);
  EXPECT_EQ(services.calls.size(), 4u);
}

TEST_F(ShipTest, ImpactDamageSparesEnemiesAmongThemselvesAndScalesAsteroidsForLargeShips) {
  Ship* a = ship(fighter.type);
  Ship* b = ship(fighter.type, {10, 0, 0});
  a->setTeam(&enemySide);
  b->setTeam(&enemySide);
  // Names the team whose ships do each other no harm on contact. Moving one of the two ships to
  // the other side is enough for the same impulse to hurt.
  services.enemyTeam = &enemySide;
  Impulse impulse;
  impulse.other = b;
  impulse.linear = {10, 0, 0};
  a->applyImpulse(impulse);
  EXPECT_EQ(a->health(), 100);
  b->setTeam(&playerSide);
  a->applyImpulse(impulse);
  // |J| x min(0.9 / 8 + 0.1, 1) x 4 x 0.07 between fighters, within the estimate's error.
  EXPECT_NEAR(100 - a->health(), 10 * (0.9f / 8 + 0.1f) * 4 * 0.07f, 0.01f);
}

TEST_F(ShipTest, AnAsteroidSparesEnemyCapitalShipsAndHurtsLargeShipsByTheCubeOfTheirSize) {
  // Each case against the same blow from no body at all, which is taken in full; box hulls of radius 20 and 8.
  const float half20 = 20 / std::sqrt(3.0f), half8 = 8 / std::sqrt(3.0f);
  // A cube of half edge h has the radius h x sqrt(3), so about 11.55 gives 20 and about 4.62 gives
  // 8.
  TestShipType large({half20, half20, half20}), small({half8, half8, half8});
  large.type.params.Health = small.type.params.Health = 1e6f;
  services.enemyTeam = &enemySide;
  auto* rock = new FieldAsteroidBody(flight);
  struct Case {
    const char* what;
    TestShipType& hull;
    bool fighter;
    Team& side;
    float share;
  };
  // The share 0.125 is (10 / 20) cubed, while the hull of radius 8 gets no reduction. An enemy
  // capital ship takes nothing at either size, but an enemy fighter is not spared.
  const Case cases[] = {
      {"an enemy capital ship of radius 20", large, false, enemySide, 0},
      {"an enemy capital ship of radius 8", small, false, enemySide, 0},
      {"a friendly capital ship of radius 20", large, false, playerSide, 0.125f},
      {"a friendly capital ship of radius 8", small, false, playerSide, 1},
      {"an enemy fighter of radius 20", large, true, enemySide, 0.125f},
      {"an enemy fighter of radius 8", small, true, enemySide, 1},
  };
  for (const Case& c : cases) {
    c.hull.type.flags = c.fighter ? uint32_t{ShipFighter} : 0u;
    Ship* s = ship(c.hull.type);
    ASSERT_NEAR(s->radius(), &c.hull == &large ? 20 : 8, 0.01f) << c.what;
    s->setTeam(&c.side);
    // The first blow names no other body and sets the measure. The second differs only in coming
    // from the rock, so the health lost beyond the first blow is the asteroid's share.
    Impulse blow;
    blow.linear = {10, 0, 0};
    s->applyImpulse(blow);
    const float full = s->maxHealth() - s->health();
    ASSERT_GT(full, 0) << c.what;
    blow.other = rock;
    s->applyImpulse(blow);
    EXPECT_NEAR(s->maxHealth() - s->health() - full, c.share * full, 1e-3f * full) << c.what;
    // Takes the ship out before the next case changes the flags of a type and puts a new ship in
    // the same place.
    delete s;
  }
}

TEST_F(ShipTest, ControllerChainAttachesInFrontAndDetachesAnywhere) {
  Ship* s = ship(fighter.type);
  CommandController lower, upper;
  s->attachController(&lower);
  s->attachController(&upper);
  EXPECT_EQ(s->controller(), &upper);
  EXPECT_EQ(upper.next, &lower);
  EXPECT_EQ(upper.ship, s);
  EXPECT_TRUE(s->detachController(&lower));
  EXPECT_EQ(upper.next, nullptr);
  EXPECT_EQ(lower.ship, s) << "detaching below the head calls no detach";
  EXPECT_FALSE(s->detachController(&lower));
  EXPECT_TRUE(s->detachController(&upper));
  EXPECT_EQ(upper.ship, nullptr);
  EXPECT_EQ(s->controller(), nullptr);
  // Clears by hand what the silent detach left behind, so the controller does not end its life
  // still pointing at the ship.
  lower.ship = nullptr;
}

TEST_F(ShipTest, StatisticsAndMessagesGoToTheHeadOfTheChain) {
  Controls controls;
  Ship* s = ship(fighter.type);
  Ship* mate = ship(fighter.type, {10, 0, 0});
  Ship* enemy = ship(fighter.type, {-10, 0, 0});
  s->setTeam(&playerSide);
  mate->setTeam(&playerSide);
  enemy->setTeam(&enemySide);
  EXPECT_EQ(s->pilotStats(), nullptr);
  // Without a controller there is no record to write to; the single enemy hit counted further down
  // shows that this one was not kept for later.
  s->creditDamage(1, enemy, 5);  // dropped
  auto* player = new PlayerController(controls);
  player->owned = true;
  s->attachController(player);
  s->creditDamage(2, enemy, 5);
  s->creditDamage(3, mate, 7);
  s->takeDamage(damage(4, DamageKind::Beam));
  EXPECT_EQ(player->stats.enemyHits, 1);
  EXPECT_EQ(player->stats.enemyDamage, 5);
  EXPECT_EQ(player->stats.mateHits, 1);
  EXPECT_EQ(player->stats.lastMateHitTime, 3);
  EXPECT_EQ(player->stats.damageTaken, 4);
  // The return value tells whether the message was taken: the player's controller declines the
  // steering order but accepts the avoidance.
  EXPECT_FALSE(s->handleMessage(Message::steerToPoint({}, 1, 5)));
  EXPECT_TRUE(s->handleMessage(Message::avoidBody(mate, 2, 3)));
  EXPECT_EQ(services.calls.back(), "engines powering until 5");
}

}  // namespace
}  // namespace karvossa

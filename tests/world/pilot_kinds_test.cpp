// Each AI pilot kind flying its ship to its goal.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

#include "tests/world/test_ships.h"
#include "world/chase_pilot.h"
#include "world/combat_pilot.h"
#include "world/formation_pilot.h"
#include "world/message.h"
#include "world/mounted_weapon.h"
#include "world/patrol_pilot.h"
#include "world/scripted_pilot.h"
#include "world/ship.h"
#include "world/waypoint_pilot.h"

namespace karvossa {
namespace {

using test::FlightFixture;
using test::TestShipType;

// Counts the shots its ship's pilot asks for.
class CountingGun : public MountedWeapon {
 public:
  // The default of 120 differs from the 100 that bulletReach gives for a gun name, so an aim speed
  // tells which of the two a pilot used.
  explicit CountingGun(World& world, bool secondary = false, float speed = 120)
      : MountedWeapon(world), secondary(secondary), speed(speed) {}
  // Each request is taken once: without the reset, one pull would be added again at every later
  // step.
  void stepAfterCollision(float) override {
    shots += fireRequested;
    fireRequested = false;
  }
  void setTrigger(bool pressed) override { trigger = pressed; }
  bool isSecondary() const override { return secondary; }
  bool isSecondaryReady() const override { return false; }
  int shots = 0;
  bool trigger = false;
  bool secondary;
  float speed;  // of its bullets
};

// Hands out counting guns and keeps what the pilots report: the time and facing of a warp, the
// carrier, and the end of a launch path.
class PilotServices : public test::RecordingShipServices {
 public:
  // Gives no weapon at all until armed is set, so a test that wants guns sets it before it makes
  // its ships.
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override {
    if (!armed) return nullptr;
    // A mount of level 2 holds a slow secondary cannon.
    return mount.level == 2 ? new CountingGun(ship.world(), true, 70) : new CountingGun(ship.world());
  }
  void beginWarpOut(Ship& ship, float time) override {
    warpedAt = time;
    // For a departure of length one this is the cosine of the angle between nose and departure: 1
    // is straight along it, -0.5 is 120 degrees off.
    warpFacing = dot(ship.forward(), departure);
  }
  void setCarrier(Ship* ship) override { carrierBody = ship; }
  void onLaunchPathDone(Ship&) override { calls.push_back("launch done"); }
  BulletReach bulletReach(const char*) const override { return {100, 1.5f}; }
  BulletReach bulletReach(const MountedWeapon& gun) const override {
    // The cast holds because createWeapon makes no other kind of gun.
    return {static_cast<const CountingGun&>(gun).speed, 1.5f};
  }

  bool armed = false;
  float warpedAt = -1;
  float warpFacing = 0;
  Vector3 departure;
};

// Two teams at war and two hulls: a quick fighter with one mount and a speed boost, and a slow,
// sturdy capital ship. Tests change the hull types before making ships from them.
class PilotKindsTest : public ::testing::Test, public FlightFixture {
 protected:
  PilotKindsTest() {
    // Hostility is entered on both sides, one call for each direction.
    blue.addHostile(&red);
    red.addHostile(&blue);
    fighter.type.flags = ShipFighter;
    fighter.type.weaponMounts.resize(1);
    ShipParams& boosted = fighter.type.params;
    boosted.BoostSpeedMax = 40;
    boosted.BoostSpeedAcc = 20;
    boosted.BoostSpeedDuration = 1;
    boosted.BoostSpeedInterval = 4;
    capital.type.params.SpeedMax = 8;
    capital.type.params.TurnMax = 0.5f;
    capital.type.params.TurnAcc = 0.5f;
    capital.type.params.Health = 5000;
  }
  // The services, hulls and teams are members of this class and die before the flight in the base,
  // so the ships have to go here, while all of these still exist.
  void TearDown() override { flight.endFlight(); }

  // Makes a ship in the flight and returns it by reference; the tests never delete it. With a null
  // pilot it has no controller and serves as a passive target or team mate.
  Ship& ship(const TestShipType& hull, Vector3 position, Team& team, Controller* pilot) {
    Ship* s = new Ship(flight, hull.type, position);
    s->setTeam(&team);
    if (pilot) s->attachController(pilot);
    return *s;
  }
  static float distance(const Ship& a, const Ship& b) { return length(a.position() - b.position()); }

  PilotServices services;
  TestShipType fighter;
  TestShipType capital{{5, 5, 5}};
  Team blue, red;
};

TEST_F(PilotKindsTest, TheCarrierHoldsThenTurnsAboutAndWarpsOutAtItsTime) {
  ScriptedPilot pilot;
  Ship& carrier = ship(capital, {}, blue, &pilot);
  EXPECT_TRUE(carrier.flags & Invulnerable);
  EXPECT_EQ(services.carrier(), &carrier);
  // The departure lies straight behind the carrier, so the facing starts at -1 and the ship must
  // come round by at least 60 degrees to pass -0.5.
  services.departure = -carrier.forward();
  pilot.turnAndWarpOut(flight.time() + 11, services.departure);
  // Half a second before the warp time of 11 it must still be at rest; one second later, at 11.5,
  // it is under way.
  runSeconds(10.5f);
  EXPECT_LT(length(carrier.position()), 0.01f);
  EXPECT_LT(length(carrier.angularVelocity()), 1e-4f);
  runSeconds(1);
  EXPECT_FLOAT_EQ(carrier.throttle(), 1);
  EXPECT_NE(carrier.steering().pitch, 0) << "pitching about";
  runSeconds(30);
  // Also fails when no warp was begun, as warpedAt is then still -1.
  ASSERT_GT(services.warpedAt, 11);
  EXPECT_GT(services.warpFacing, -0.5f) << "within 120 degrees of the departure";
}

TEST_F(PilotKindsTest, AFormationKeepsTogetherWhileItCirclesTheCarrier) {
  ScriptedPilot carrierPilot;
  ship(capital, {}, blue, &carrierPilot);
  std::vector<std::unique_ptr<FormationPilot>> pilots;
  std::vector<Ship*> ships;
  for (int i = 0; i < 4; ++i) {
    // The first pilot gets no leader and founds the formation; the others are given the first and
    // join its formation.
    pilots.push_back(std::make_unique<FormationPilot>(pilots.empty() ? nullptr : pilots.front().get()));
    // Places the four in a square of side 6: (80, 0), (86, 0), (80, 6) and (86, 6) in x and y.
    ships.push_back(&ship(fighter, {80.0f + 6 * (i % 2), 6.0f * (i / 2), 0}, blue, pilots.back().get()));
  }
  EXPECT_EQ(pilots.front()->formation().members.size(), 4u);
  for (int second = 0; second < 40; ++second) {
    runSeconds(1);
    Vector3 centre;
    for (const Ship* s : ships) centre += s->position() / 4.0f;
    // The first seconds are left for forming up and are not judged.
    if (second < 15) continue;
    EXPECT_GT(length(centre), 45) << second;
    EXPECT_LT(length(centre), 115) << second;
    for (const Ship* s : ships) EXPECT_LT(length(s->position() - centre), 25) << second;
  }
  // Destroying a pilot must take it off the shared member list, though its ship is still in the
  // flight: four members become three.
  pilots.pop_back();
  EXPECT_EQ(pilots.front()->formation().members.size(), 3u);
}

TEST_F(PilotKindsTest, AChaserClosesOnTheEnemyAndStopsWithoutOne) {
  ChasePilot pilot;
  Ship& chaser = ship(capital, {}, blue, &pilot);
  Ship& enemy = ship(fighter, {0, 150, -150}, red, nullptr);
  // About 212 units, so the chaser has to come within about 71, after turning towards an enemy
  // that is not straight ahead.
  const float start = distance(chaser, enemy);
  runSeconds(40);
  EXPECT_LT(distance(chaser, enemy), start / 3);
  // Takes the only hostile ship away without removing it from the flight.
  enemy.setTeam(&defaultTeam);
  runSeconds(1);
  EXPECT_EQ(chaser.throttle(), 0) << "nobody left to chase";
}

TEST_F(PilotKindsTest, AChaserNearAnEnemyBoostsNowAndThenButNeverBeforeTheInterval) {
  ShipParams& p = capital.type.params;
  p.BoostSpeedMax = 16, p.BoostSpeedAcc = 8, p.BoostSpeedDuration = 1, p.BoostSpeedInterval = 5;
  ChasePilot pilot;
  Ship& chaser = ship(capital, {}, blue, &pilot);
  Ship& enemy = ship(fighter, {0, 0, -60}, red, nullptr);
  std::vector<float> starts;
  bool boosting = false;
  // Steps are 1/30 s, so this is 90 s; a boost every 5 s would give 18 starts, which is why fewer
  // than 18 shows that chances are let pass.
  for (int step = 0; step < 30 * 90; ++step) {
    // The enemy is put back 60 units away before each step, so the chaser stays near it however
    // fast it flies.
    enemy.setPosition(chaser.position() + Vector3(0, 0, -60));
    runSteps(1);
    // Only the step in which a boost begins is recorded, not the steps it lasts.
    if (chaser.isSpeedBoosting() && !boosting) starts.push_back(flight.time());
    boosting = chaser.isSpeedBoosting();
  }
  ASSERT_GE(starts.size(), 3u);
  EXPECT_LT(starts.size(), 18u) << "not at every chance";
  // The allowance of 0.05 s covers the rounding of a start to whole steps of about 0.033 s.
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 5 - 0.05f);
}

TEST_F(PilotKindsTest, APatrolLoopsAboutItsTeam) {
  PatrolPilot pilot;
  Ship& patrol = ship(capital, {}, blue, &pilot);
  ship(capital, {300, 0, 0}, blue, nullptr);
  std::vector<Vector3> points;
  float nearest = 1e9f;
  for (int second = 0; second < 95; ++second) {
    runSeconds(1);
    // A point is noted only when it differs from the last one, so over 95 s the points from 0, 30,
    // 60 and 90 s make four.
    if (points.empty() || !(points.back() == pilot.wanderPoint())) points.push_back(pilot.wanderPoint());
    nearest = std::min(nearest, length(patrol.position() - pilot.wanderPoint()));
  }
  EXPECT_EQ(points.size(), 4u) << "a new point every 30 s";
  for (const Vector3& p : points) {
    // 150 is midway between the places where the two ships of the team start, 0 and 300.
    EXPECT_LT(std::abs(p.x - 150), 300.01f);
    EXPECT_LT(std::abs(p.y), 50.01f);
  }
  EXPECT_LT(nearest, 60) << "it flies to its points";
}

// Keeps its ship beside another one, as if flying along.
class ShadowPilot : public AIPilot {
 public:
  ShadowPilot(const Ship& leader, Vector3 offset) : leader_(leader), offset_(offset) {}
  // The velocity is cleared as well, or the ship would drift from its place during the step.
  void update(float) override { ship->setPosition(leader_.position() + offset_), ship->setVelocity({}); }

 private:
  const Ship& leader_;
  Vector3 offset_;
};

TEST_F(PilotKindsTest, APatrolTouchedByAnEnemyWarnsItsNeighboursAndBoostsThreeSecondsLater) {
  capital.type.params.BoostSpeedMax = 20;
  capital.type.params.BoostSpeedDuration = 2;
  capital.type.params.BoostSpeedInterval = 10;
  PatrolPilot pilot;
  Ship& patrol = ship(capital, {}, blue, &pilot);
  // Enemy and mate are held on opposite sides of the patrol, so both stay close however it flies.
  ShadowPilot enemyPilot(patrol, {6.5f, 6.5f, 0}), matePilot(patrol, {-7, -7, 0});
  ship(fighter, {6.5f, 6.5f, 0}, red, &enemyPilot);
  ship(fighter, {-7, -7, 0}, blue, &matePilot);
  EXPECT_FALSE(pilot.handleMessage(Message::projectileWarning({}, {}, 1, 100))) << "projectile warnings refused";
  float scannedAt = -1;
  // Stops at the first step with a boost pending, or gives up at 32 s, which leaves scannedAt at
  // -1 and fails the assertion below.
  while (flight.time() < 32 && scannedAt < 0) {
    runSteps(1);
    if (pilot.pendingBoost() != PatrolPilot::Boost::None) scannedAt = flight.time();
  }
  ASSERT_GT(scannedAt, 20);
  EXPECT_EQ(pilot.pendingBoost(), PatrolPilot::Boost::Speed) << "no turn or roll boost on this type";
  ASSERT_EQ(matePilot.requests().size(), 1u);
  EXPECT_EQ(matePilot.requests()[0].kind, RequestKind::AvoidBody);
  // The request lasts for the 3 s until the boost and the 2 s the boost takes.
  EXPECT_NEAR(matePilot.requests()[0].expiry, scannedAt + 3 + 2, 0.05f);
  // 2.8 s after the scan the boost is still pending; at 3.2 s it must have begun.
  runSeconds(2.8f);
  EXPECT_FALSE(patrol.isSpeedBoosting());
  runSeconds(0.4f);
  EXPECT_TRUE(patrol.isSpeedBoosting());
}

TEST_F(PilotKindsTest, TheLaunchAutopilotFliesItsPathBoostsAndHandsOver) {
  fighter.type.params.SpeedMax = 30;
  CombatPilot own;
  Ship& launched = ship(fighter, {}, blue, &own);
  const std::deque<Waypoint> path{
      {Waypoint::Plain, {0, 0, -20}, 0}, {Waypoint::Boost, {0, 0, -45}, 0}, {Waypoint::Plain, {0, 20, -90}, 0}};
  auto* autopilot = new WaypointPilot(path, flight.time() + 0.5f);
  // The autopilot is allocated here and never deleted by the test, unlike the pilot on the stack
  // that it relieves.
  autopilot->owned = true;
  launched.attachController(autopilot);
  EXPECT_FALSE(launched.isCollidable());
  float boostLeft = 0;
  // Only the address of the current controller is compared; the autopilot itself is not used again
  // after the launch.
  while (flight.time() < 30 && launched.controller() != &own) {
    runSteps(1);
    // Read once, in the first step of the boost, when nearly the whole duration is left: 5 times
    // the fighter's 1 s.
    if (boostLeft == 0 && launched.isSpeedBoosting()) boostLeft = launched.speedBoostEnd() - flight.time();
  }
  EXPECT_EQ(launched.controller(), &own);
  EXPECT_NEAR(boostLeft, 5 * fighter.type.params.BoostSpeedDuration, 0.1f) << "a boost of factor 5";
  EXPECT_TRUE(launched.isCollidable());
  EXPECT_EQ(launched.proxy().kind, BodyProxy::ShipBody) << "back in the trees, it is still a ship to the others";
  EXPECT_LT(length(launched.position() - Vector3(0, 20, -90)), 12);
  EXPECT_EQ(services.calls.back(), "launch done");
}

TEST_F(PilotKindsTest, ACombatPilotWaitsThenRegroupsAndAttacksOnceItHasATarget) {
  CombatPilot pilot;
  pilot.waitUntil(2);
  Ship& own = ship(fighter, {}, blue, &pilot);
  runSeconds(1.5f);
  EXPECT_EQ(pilot.manoeuvre(), CombatPilot::Manoeuvre::Wait);
  EXPECT_EQ(own.throttle(), 0);
  EXPECT_FLOAT_EQ(pilot.aimSpeed(), 100) << "unarmed: aims as with the fighter gun";
  runSeconds(1);
  EXPECT_EQ(pilot.manoeuvre(), CombatPilot::Manoeuvre::Regroup) << "nobody to fight";
  EXPECT_EQ(pilot.currentTarget(), nullptr);
  Ship& enemy = ship(fighter, {0, 0, -300}, red, nullptr);
  runSeconds(7);
  EXPECT_EQ(pilot.currentTarget(), &enemy);
  EXPECT_EQ(pilot.manoeuvre(), CombatPilot::Manoeuvre::Attack);
  EXPECT_EQ(enemy.attackerCount, 1);

  ScriptedPilot carrierPilot;
  Ship& carrier = ship(capital, {0, 0, 200}, blue, &carrierPilot);
  pilot.returnToCarrier();
  const float before = distance(own, carrier);
  // A tempting enemy 30 units ahead: the pilot may take it as a target but must not break off its
  // return.
  Ship& newcomer = ship(fighter, own.position() + own.forward() * 30, red, nullptr);
  runSeconds(8);
  EXPECT_EQ(pilot.manoeuvre(), CombatPilot::Manoeuvre::ReturnToCarrier) << "final, whatever the targets";
  EXPECT_LT(distance(own, carrier), before - 80) << "turned about and homing";
  EXPECT_NE(pilot.currentTarget(), nullptr);
  // Either enemy may be the target by now, so the two counts are added.
  EXPECT_GE(newcomer.attackerCount + enemy.attackerCount, 1);
}

TEST_F(PilotKindsTest, ACombatPilotLeavesAFullyAttackedShipAloneWhileThereIsAnother) {
  TestShipType plain;  // no flags, FighterRating 20
  CombatPilot pilot;
  ship(fighter, {}, blue, &pilot);
  Ship& crowded = ship(plain, {0, 0, -50}, red, nullptr);
  Ship& far = ship(plain, {0, 0, -400}, red, nullptr);
  // As many attackers as the rating of 20, which makes the ship full although it is much nearer
  // than the other.
  crowded.attackerCount = 20;
  float later = flight.time() + 10;
  // Ten choices at times 10 s apart, so a single fortunate pick is not enough. The flight itself
  // does not advance.
  for (int i = 0; i < 10; ++i, later += 10) EXPECT_EQ(pilot.chooseTarget(later), &far);
  DamageInfo fatal;
  fatal.amount = 1000;
  fatal.kind = DamageKind::Projectile;
  far.takeDamage(fatal);
  EXPECT_EQ(pilot.chooseTarget(later + 10), &crowded) << "the only one left";
  // With no other ship left the limit gives way, and the pilot counts itself in: 20 becomes 21.
  EXPECT_EQ(crowded.attackerCount, 21);
}

TEST_F(PilotKindsTest, CombatPilotsOfTwoTeamsEngageAndFire) {
  services.armed = true;
  std::vector<std::unique_ptr<CombatPilot>> pilots;
  std::vector<Ship*> ships;
  for (int i = 0; i < 6; ++i) {
    pilots.push_back(std::make_unique<CombatPilot>());
    const bool isBlue = i % 2 == 0;
    // Three pairs at x = 0, 15 and 30, blue at z = 0 and red at z = -400.
    const Vector3 place(15.0f * static_cast<float>(i / 2), 0, isBlue ? 0.0f : -400.0f);
    ships.push_back(&ship(fighter, place, isBlue ? blue : red, pilots.back().get()));
    // Half a turn about y points the red ships at the blue ones.
    if (!isBlue) ships.back()->setOrientation(Matrix3::fromAxisAngle(3.14159265f, {0, 1, 0}));
  }
  EXPECT_FLOAT_EQ(pilots[0]->aimSpeed(), 120) << "its gun's bullet speed";
  float closest = 1e9f;
  for (int step = 0; step < 30 * 40; ++step) {
    runSteps(1);
    for (int i = 0; i < 6; i += 2) {
      for (int j = 1; j < 6; j += 2) closest = std::min(closest, distance(*ships[i], *ships[j]));
    }
  }
  EXPECT_LT(closest, 40);
  int shots = 0;
  for (size_t i = 0; i < ships.size(); ++i) {
    const Ship* target = pilots[i]->currentTarget();
    ASSERT_NE(target, nullptr) << i;
    EXPECT_EQ(target->team(), i % 2 == 0 ? &red : &blue) << i;
    shots += static_cast<CountingGun&>(*ships[i]->weapons().front()).shots;
  }
  EXPECT_GT(shots, 0);
}

TEST_F(PilotKindsTest, ACombatPilotLeadsWithTheGunItFiresWhenASecondaryCannonIsMountedFirst) {
  services.armed = true;
  fighter.type.weaponMounts.assign(2, {});
  // Now the slow gun of speed 70 comes first and the one of speed 120 second, so a pilot that
  // simply took the first gun would aim with 70.
  fighter.type.weaponMounts[0].level = 2;
  CombatPilot pilot;
  Ship& own = ship(fighter, {}, blue, &pilot);
  ASSERT_TRUE(own.weapons().front()->isSecondary());
  EXPECT_FLOAT_EQ(pilot.aimSpeed(), 120) << "the trigger fires the second mount's gun";
  // That is 162 units; the slow cannon's speed would give only 94.5.
  EXPECT_GE(pilot.attackRange(), 0.9f * 1.5f * 120) << "and reaches as far as that gun's bullets";
}

}  // namespace
}  // namespace karvossa

#include "world/team.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/world/test_ships.h"
#include "world/controller.h"
#include "world/ship.h"

namespace karvossa {
namespace {

using test::FlightFixture;
using test::TestShipType;

// A pilot chain with statistics and a target, as the combat pilots have.
class TeamStatsPilot : public Controller {
 public:
  void update(float) override {}
  PilotStats* pilotStats() override { return &stats; }
  Ship* currentTarget() override { return target; }
  PilotStats stats;
  Ship* target = nullptr;
};

class ScoreServices : public test::RecordingShipServices {
 public:
  float bestSquadScore() const override { return best; }
  float best = 0;
};

class TeamTest : public ::testing::Test, public FlightFixture {
 protected:
  TeamTest() { ours.addHostile(&theirs); }
  // The ships go before their teams.
  void TearDown() override { flight.endFlight(); }
  Ship& ship(Vector3 position, Team& team, const TestShipType& hull) {
    Ship* s = new Ship(flight, hull.type, position);
    s->setTeam(&team);
    return *s;
  }
  Ship& ship(Vector3 position, Team& team) { return ship(position, team, fighter); }
  TargetQuery gunQuery(Ship* shooter) {
    TargetQuery q;
    q.origin = shooter->position() + Vector3(0, 0, -3);  // ahead of its hull
    q.projectileSpeed = 100;
    q.randomWeight = 0.1f;
    q.distanceWeight = 1;
    q.direction = {0, 0, -1};
    q.facingWeight = 0.3f;
    q.minFacing = 0.5f;
    q.currentTargetDivisor = 1;
    q.shooter = shooter;
    q.notTargetingFactor = 2;
    return q;
  }

  ScoreServices services;
  TestShipType fighter;
  Team ours, theirs;
};

TEST_F(TeamTest, MembersStayInCreationOrderAndHostilesAreListedOnce) {
  Ship& first = ship({}, defaultTeam);
  Ship& second = ship({10, 0, 0}, defaultTeam);
  Ship& third = ship({20, 0, 0}, defaultTeam);
  third.setTeam(&theirs);
  first.setTeam(&theirs);
  second.setTeam(&theirs);
  second.setTeam(&theirs);
  EXPECT_EQ(theirs.members(), (std::vector<Ship*>{&first, &second, &third}));
  EXPECT_TRUE(defaultTeam.members().empty());
  second.setTeam(&ours);
  EXPECT_EQ(theirs.members(), (std::vector<Ship*>{&first, &third}));

  ours.addHostile(&theirs);
  ours.addHostile(&defaultTeam);
  ours.addHostile(&theirs);
  EXPECT_EQ(ours.hostiles(), (std::vector<Team*>{&theirs, &defaultTeam})) << "a team added again stays where it was";
  EXPECT_TRUE(ours.isHostile(&theirs));
  EXPECT_FALSE(theirs.isHostile(&ours));
  ours.clearHostiles();
  EXPECT_FALSE(ours.isHostile(&theirs));
  EXPECT_EQ(ours.chooseTarget(gunQuery(&second)), nullptr) << "no hostile team";
}

TEST_F(TeamTest, ACurrentTargetOutsideTheConeIsNeitherScoredNorKept) {
  Ship& shooter = ship({}, ours);
  Ship& behind = ship({0, 0, 30}, theirs);
  Ship& ahead = ship({5, 0, -60}, theirs);
  TargetQuery q = gunQuery(&shooter);
  q.currentTarget = &behind;
  EXPECT_EQ(ours.chooseTarget(q), &ahead);
  q.minFacing = 0.9999f;
  EXPECT_EQ(ours.chooseTarget(q), nullptr);
}

TEST_F(TeamTest, ABlockedBestTargetGivesWayToOneInTheClear) {
  const TestShipType wall({8, 8, 1});
  Ship& shooter = ship({}, ours);
  Ship& clear = ship({60, 0, -80}, theirs);
  Ship& current = ship({0, 0, -40}, theirs);
  ship({0, 0, -20}, defaultTeam, wall);
  runSteps(1);
  TargetQuery q = gunQuery(&shooter);
  q.currentTarget = &current;
  q.randomWeight = 1e-4f;  // both improve on the current target's first score; its second may beat the other's
  EXPECT_EQ(ours.chooseTarget(q), &clear);
  clear.placeAt({0, 0, -90});
  runSteps(1);
  EXPECT_EQ(ours.chooseTarget(q), nullptr) << "both behind the wall";
}

// Two hostiles at the same distance and bearing: the one with the lower score (its random draw times its factors)
// is chosen. The factors: 2 unless the candidate targets the shooter, and the threat of its score against half
// the battle's best (0.8 for as good as the best, 1.2 for nothing; none at all before anyone has scored).
TEST_F(TeamTest, ThreatAndTargetingFactorsWeighTheRandomScores) {
  Ship& shooter = ship({}, ours);
  Ship& a = ship({-30, 0, -40}, theirs);
  Ship& b = ship({30, 0, -40}, theirs);
  TeamStatsPilot pilotA, pilotB;
  a.attachController(&pilotA);
  b.attachController(&pilotB);
  struct Case {
    float best, scoreA, scoreB;
    bool bTargetsShooter;
    float factorA, factorB;
  };
  const Case cases[] = {
      {0, 0, 50, false, 2, 2},           // nobody has scored: no threat factor
      {100, 0, 100, false, 2.4f, 1.6f},  // 1.2 and 0.8
      {100, 50, 50, true, 2, 1},         // b is after the shooter
      {100, 100, 0, true, 1.6f, 1.2f},
  };
  for (const Case& c : cases) {
    services.best = c.best;
    pilotA.stats.enemyDamage = c.scoreA;
    pilotB.stats.enemyDamage = c.scoreB;
    pilotB.target = c.bTargetsShooter ? &shooter : nullptr;
    for (int i = 0; i < 20; ++i) {
      Random draws = flight.random();
      const float drawA = draws.unsignedUnit(), drawB = draws.unsignedUnit();
      Ship* expected = drawB * c.factorB < drawA * c.factorA ? &b : &a;
      EXPECT_EQ(ours.chooseTarget(gunQuery(&shooter)), expected) << c.best << " " << c.scoreB << " " << i;
    }
  }
  a.detachController(&pilotA);
  b.detachController(&pilotB);
}

TEST_F(TeamTest, InRangeChoosesNearTheMiddleOfTheRangeWithoutLeadingOrLineOfFire) {
  const TestShipType wall({8, 8, 1});
  Ship& layer = ship({}, ours);
  ship({0, 0, -5}, theirs);   // too near
  ship({0, 0, -90}, theirs);  // too far
  Ship& middle = ship({2, 0, -50}, theirs);
  ship({0, 0, -20}, defaultTeam, wall);
  runSteps(1);
  const Vector3 forward(0, 0, -1);
  EXPECT_EQ(ours.chooseTargetInRange(layer.position(), 0.1f, 10, 80, 1, forward, 0.3f, 0.5f), &middle);
  EXPECT_EQ(ours.chooseTargetInRange(layer.position(), 0.1f, 80, 10, 1, forward, 0.3f, 0.5f), nullptr);
  EXPECT_EQ(ours.chooseTargetInRange(layer.position(), 0.1f, 10, 80, 1, -forward, 0.3f, 0.5f), nullptr);
}

TEST_F(TeamTest, ACandidateOnTheShotsOriginIsPassedOver) {
  Ship& shooter = ship({}, ours);
  Ship& onTop = ship({0, 0, -3}, theirs);
  onTop.setCollidable(false);  // not in the line of fire
  Ship& ahead = ship({0, 0, -50}, theirs);
  TargetQuery q = gunQuery(&shooter);
  q.currentTarget = &onTop;
  q.minFacing = -1;
  EXPECT_EQ(ours.chooseTarget(q), &ahead) << "no bearing, no score that blocks every other";
  EXPECT_EQ(ours.chooseTargetInRange(q.origin, 0.1f, 0, 80, 1, {0, 0, -1}, 0.3f, -1), &ahead);
}

}  // namespace
}  // namespace karvossa

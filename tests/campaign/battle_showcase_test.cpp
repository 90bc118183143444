// The attract showcase: the carrier in the middle, two to five groups of ten Earth fighters flying past it in
// formation, nobody on a side and nobody hurt, the camera circling the carrier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/live_ship_services.h"
#include "campaign/battle.h"
#include "campaign/player_view.h"
#include "tests/campaign/data_set_ship_types.h"
#include "world/formation_pilot.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

struct Group {
  std::vector<Ship*> ships;  // in slot order
};

// The tests work on the global world and battle: show() builds a scene and groups() and allShips()
// read it back from the registry. types_ is a member, so ship types 0 to 5 exist before SetUp and
// outlive TearDown.
class BattleShowcaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setShipServices(&liveShipServices());
    world.reset();
    world.seedRandom(0, 7);
  }
  void TearDown() override {
    // The services go last, so the carrier and the flight end while they are still installed.
    battle.carrier.reset();
    world.endFlight();
    setShipServices(nullptr);
  }

  // Ends the flight before it resets the world, so one test can show several seeds in turn.
  static void show(uint32_t seed) {
    world.endFlight();
    world.reset();
    battle.offer.seed = seed;
    battle.startShowcase();
  }

  // Every ship of the flight but the carrier, grouped by the formation its pilot flies in.
  static std::vector<Group> groups() {
    std::map<const Formation*, Group> byFormation;
    // The map sorts by address, which can differ between runs; this list keeps the groups in the
    // order the registry first meets them.
    std::vector<const Formation*> order;
    for (ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
      auto* ship = dynamic_cast<Ship*>(handle->object);
      if (!ship || ship == battle.carrier.object()) continue;
      const auto* pilot = dynamic_cast<const FormationPilot*>(ship->controller());
      // A ship without a FormationPilot is left out here and so breaks the first test's count of
      // ships against groups.
      if (!pilot) continue;
      if (!byFormation.count(&pilot->formation())) order.push_back(&pilot->formation());
      // Registry order is taken as slot order: the tests read front() as the leader and [1] as the
      // second slot.
      byFormation[&pilot->formation()].ships.push_back(ship);
    }
    std::vector<Group> result;
    for (const Formation* formation : order) result.push_back(byFormation[formation]);
    return result;
  }

  static std::vector<Ship*> allShips() {
    std::vector<Ship*> ships;
    for (ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
      if (auto* ship = dynamic_cast<Ship*>(handle->object)) ships.push_back(ship);
    }
    return ships;
  }

  test::DataSetShipTypes types_{{0, 1, 2, 3, 4, 5}};
};

TEST_F(BattleShowcaseTest, GroupsOfTenFlyAcrossTheLineFromTheCarrierApartAndOnNoSide) {
  std::vector<size_t> groupCounts;
  for (uint32_t seed : {1u, 2u, 3u, 40u, 500u, 6000u, 123456u, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    show(seed);
    const auto* carrier = battle.carrier.objectAs<Ship>();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->type().id, 0);
    EXPECT_EQ(carrier->controller(), nullptr);
    EXPECT_EQ(lengthSquared(carrier->position()), 0);
    // c1.y is the cosine of the angle between the carrier's up axis and the vertical. A cosine
    // falls as the angle grows, so this lower bound of about 0.765 is an upper bound on the tilt.
    EXPECT_GE(carrier->orientation().c1.y, std::cos(0.7f) - 1e-5f) << "pitched by at most 0.7";

    const std::vector<Group> parade = groups();
    groupCounts.push_back(parade.size());
    // One carrier and ten ships a group: three groups make 31.
    EXPECT_EQ(allShips().size(), 1 + 10 * parade.size()) << "every fighter flies in a group";
    std::vector<Vector3> centres;
    for (const Group& group : parade) {
      ASSERT_EQ(group.ships.size(), 10u);
      const Ship& leader = *group.ships.front();
      const Matrix3& frame = leader.orientation();
      // The course is at right angles to the line from the carrier, so the centre has no part along it.
      const Vector3 centre = leader.position() - frame.c2 * dot(leader.position(), frame.c2);
      // Heights are squeezed to 0.7 of their size, so dividing y restores the distance that lies
      // between 70 and 90: a centre at (0, 49, 0) counts as 70 away.
      const Vector3 unsqueezed{centre.x, centre.y / 0.7f, centre.z};
      EXPECT_GE(length(unsqueezed), 70 - 1e-3f);
      EXPECT_LT(length(unsqueezed), 90 + 1e-3f);
      // Each centre meets only the earlier ones, so a pair is compared once, and with the squeezed
      // heights the ships really fly at.
      for (const Vector3& other : centres) EXPECT_GE(length(centre - other), 17 - 1e-3f);
      centres.push_back(centre);
      for (const Ship* ship : group.ships) {
        EXPECT_GE(ship->type().id, 1);
        EXPECT_LE(ship->type().id, 5);
        EXPECT_EQ(ship->orientation(), frame);
        EXPECT_NEAR(length(ship->velocity() - frame.forward() * 13), 0, 1e-4f);
        // The transposed rotation is its inverse, so this is the ship's place in the leader's own
        // axes, whatever the course.
        const Vector3 offset = frame.transformTransposed(ship->position() - leader.position());
        EXPECT_GE(offset.z, -30 - 1e-3f);
        EXPECT_LE(offset.z, 30 + 1e-3f);
      }
      const Vector3 secondSlot = frame.transformTransposed(group.ships[1]->position() - leader.position());
      EXPECT_NEAR(secondSlot.x, 4.5f, 1e-3f);
      EXPECT_NEAR(secondSlot.y, 0.5f, 1e-3f);
    }
    for (const Ship* ship : allShips()) {
      EXPECT_TRUE(ship->flags & Invulnerable);
      EXPECT_EQ(ship->team(), &defaultTeam);
    }
    EXPECT_EQ(world.camera.mode, CameraMode::Orbit);
    EXPECT_EQ(world.camera.followedObject(), carrier);
    EXPECT_EQ(viewMode, PlayerViewMode::Scripted);
  }
  for (size_t count : groupCounts) {
    EXPECT_GE(count, 2u);
    EXPECT_LE(count, 5u);
  }
  // A fixed number of groups would pass the range checks above; this demands that the seed changes
  // it.
  EXPECT_NE(*std::min_element(groupCounts.begin(), groupCounts.end()),
            *std::max_element(groupCounts.begin(), groupCounts.end()));
}

TEST_F(BattleShowcaseTest, OneSeedGivesOneScene) {
  const auto scene = [] {
    std::vector<Vector3> places;
    // Places come in registry order, so equal scenes must also register their ships in the same
    // order.
    for (const Ship* ship : allShips()) places.push_back(ship->position());
    return places;
  };
  show(77);
  const std::vector<Vector3> first = scene();
  show(77);
  EXPECT_EQ(scene(), first);
  // Without a second seed, a scene that ignored its seed would pass too.
  show(78);
  EXPECT_NE(scene(), first);
}

TEST_F(BattleShowcaseTest, TheGroupsKeepFormationAroundTheCarrierAndNobodyIsHurt) {
  show(2024);
  world.setPaused(false, 0);
  float time = 0;
  for (int step = 0; step < 45 * 30; ++step) {
    // step() is given the time reached, not the length of a step, hence the running sum over 1350
    // steps.
    time += World::kStepLength;
    world.step(time);
  }
  const std::vector<Group> parade = groups();
  ASSERT_GE(parade.size(), 2u);
  for (const Ship* ship : allShips()) EXPECT_EQ(ship->health(), ship->maxHealth());
  for (const Group& group : parade) {
    ASSERT_EQ(group.ships.size(), 10u);
    Vector3 centre;
    for (const Ship* ship : group.ships) centre += ship->position() / 10;
    // The carrier starts at the origin, so this is the group's distance from there. The limits are
    // wider than the 70 to 90 of the start, which leaves room for the flight.
    const float fromCarrier = length(centre);
    EXPECT_GT(fromCarrier, 40);
    EXPECT_LT(fromCarrier, 140);
    for (const Ship* ship : group.ships) {
      EXPECT_LT(length(ship->position() - centre), 30) << "a ship left its group";
      EXPECT_GT(length(ship->velocity()), 5) << "the parade keeps moving";
    }
  }
  // The hit comes after the formation checks so that it cannot disturb them, and goes straight to
  // takeDamage, with no need for a collision.
  Ship& someone = *parade.front().ships.back();
  DamageInfo hit;
  hit.amount = 1000;
  hit.kind = DamageKind::Projectile;
  someone.takeDamage(hit);
  EXPECT_EQ(someone.health(), someone.maxHealth());
}

}  // namespace
}  // namespace karvossa

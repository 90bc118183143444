// What warps into a battle: the reinforcement wave at the edge of the battle, the side nearest the battle first,
// and the carrier coming back after a victory to fly its pilots home.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "campaign/battle.h"
#include "campaign/battle_entry.h"
#include "campaign/hud.h"
#include "tests/campaign/battle_flow_fixture.h"
#include "tests/campaign/data_set_ship_types.h"
#include "weapons/warp_portal.h"
#include "world/scripted_pilot.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kCarrier = 0;
constexpr int kArrivalCruiser = 7;
constexpr int kFighter = 12;

// Runs battles on a clock the test sets by hand, with battle.update() called from the World's step
// listener, so a test decides exactly how far time moves.
class BattleArrivalTest : public test::BattleFlowTest {
 protected:
  void SetUp() override {
    BattleFlowTest::SetUp();
    now_ = 0;
    // now_ is static, so the clock needs no capture and does not depend on the fixture object.
    world.setClock([] { return now_; });
    world.setStepListener([](float time) { battle.update(time); });
  }
  void TearDown() override {
    // The listener and clock are detached before the base class tears down, so no step can call
    // into a battle that is being dismantled.
    world.setStepListener({});
    world.setClock({});
    BattleFlowTest::TearDown();
  }

  // Collects the portals present at this moment. Portals disappear once their passage is over, so
  // fetch the list again after stepping rather than keep these pointers.
  static std::vector<WarpPortal*> portals() {
    std::vector<WarpPortal*> found;
    for (ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
      if (auto* portal = dynamic_cast<WarpPortal*>(handle->object)) found.push_back(portal);
    }
    return found;
  }
  // Steps the World on the test clock until the time or until the battle pauses it.
  static void runUntil(float time) {
    // The half-step margin absorbs rounding in the float time, which could otherwise cause one
    // step too many. A paused World would not reach the time, so the loop ends there as well.
    while (world.time() + World::kStepLength / 2 < time && !world.isPaused()) {
      // One and a half steps ahead of the World's time makes one whole step due, with half a step
      // to spare on either side, so rounding cannot turn it into none or two.
      now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
      world.advance();
    }
  }
  // Sends the wave in the first step: the one enemy is already at the threshold.
  void sendWave(std::vector<int32_t> classes) {
    spawnPlayer();
    spawnEnemy();
    battle.offer.reinforcementClasses = std::move(classes);
    battle.reinforcementsSent = false;
    battle.reinforcementHealth = 100;
    runUntil(World::kStepLength);
  }

  test::DataSetShipTypes types_{{kCarrier, kArrivalCruiser, kFighter}};
  static inline double now_ = 0;
};

TEST_F(BattleArrivalTest, AWaveWarpsInBeyondTheBattleTheNearSideFirst) {
  sendWave({kFighter, kArrivalCruiser, kFighter});
  // Taken right after the sending step, so the delays below count from the moment the wave was
  // sent.
  const float sentAt = world.time();
  ASSERT_TRUE(battle.reinforcementsSent);
  EXPECT_FLOAT_EQ(battle.reinforcementTime, sentAt + 6);
  const std::vector<WarpPortal*> group = portals();
  ASSERT_EQ(group.size(), 3u);
  std::vector<float> delays;
  for (const WarpPortal* portal : group) {
    EXPECT_GE(length(portal->position()), 200) << "beyond the battle";
    // The state time of a waiting portal is the moment it will open, so the difference is its
    // delay. A portal in another state has already opened and counts as 0.
    delays.push_back(portal->state() == WarpPortalState::Waiting ? portal->stateTime() - sentAt : 0);
  }
  const auto [earliest, latest] = std::minmax_element(delays.begin(), delays.end());
  EXPECT_GE(*earliest, 0);
  EXPECT_LT(*latest, 4.5f);
  EXPECT_GT(*latest, *earliest) << "the far side opens later";

  // Nine seconds cover the longest delay, under 4.5, and the passage that follows it.
  runUntil(sentAt + 9);
  EXPECT_TRUE(portals().empty());
  std::vector<int> arrived;
  for (const Ship* ship : battle.enemyTeam.members()) arrived.push_back(ship->type().id);
  // Ships join the team in the order they come through, so the ids are sorted before comparing.
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<int>{0, kArrivalCruiser, kFighter, kFighter})) << "the box enemy and the wave";
}

TEST_F(BattleArrivalTest, ALoneReinforcementOpensAtOnceAtTheEntryPoint) {
  sendWave({kArrivalCruiser});
  const std::vector<WarpPortal*> group = portals();
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0]->state(), WarpPortalState::Incoming);
  EXPECT_EQ(group[0]->stateTime(), world.time());
  // The two box ships sit at the battle's centre; the entry clears them by the margin.
  EXPECT_NEAR(length(group[0]->position()), 200 + fighter_.type.shape->getRadius(), 1e-3f);
}

TEST_F(BattleArrivalTest, TheCarrierComesBackFromWhereItLaunchedAndFliesThePilotsHome) {
  // Out of harm's way: the carrier arrives at full speed toward them.
  spawnPlayer({0, 0, 300})->flags |= Invulnerable;
  spawnWingman({0, 0, 320})->flags |= Invulnerable;
  // The battle owns this pilot, and the returning carrier borrows it as its controller, as the
  // pointer comparison below shows.
  battle.carrierPilot = std::make_unique<ScriptedPilot>();
  // The carrier flies toward -z into the battle, so it must come back from the +z side, beyond the
  // pilots at z = 300 and 320.
  battle.towardBattle = {0, 0, -1};
  // No enemy was spawned, so the battle counts as decided and the carrier is called within the
  // first second.
  runUntil(1);
  EXPECT_EQ(battle.state, BattleState::CarrierInbound);
  const std::vector<WarpPortal*> inbound = portals();
  ASSERT_EQ(inbound.size(), 1u);
  EXPECT_EQ(inbound[0]->state(), WarpPortalState::Incoming);
  const float carrierRadius = shipType(kCarrier)->shape->getRadius();
  EXPECT_GT(inbound[0]->position().z, 300 + carrierRadius + 150) << "on the side it launched from";

  runUntil(6);
  Ship* carrier = battle.carrier.objectAs<Ship>();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->type().id, kCarrier);
  EXPECT_EQ(carrier->controller(), battle.carrierPilot.get());
  EXPECT_TRUE(carrier->flags & Invulnerable);
  EXPECT_EQ(carrier->team(), &battle.friendlyTeam);
  EXPECT_GT(dot(carrier->forward(), battle.towardBattle), 0.99f) << "facing the battle";

  // Thirty seconds is an upper limit: winning pauses the World, which ends the stepping early.
  runUntil(30);
  EXPECT_EQ(battle.outcome, BattleOutcome::Won);
  EXPECT_TRUE(world.isPaused());
}

TEST_F(BattleArrivalTest, LeavingTheBattleWhileTheCarrierWarpsBackEndsItsPassageBeforeItsPilot) {
  spawnPlayer({0, 0, 300})->flags |= Invulnerable;
  battle.carrierPilot = std::make_unique<ScriptedPilot>();
  runUntil(1);
  ASSERT_EQ(battle.state, BattleState::CarrierInbound);
  ASSERT_EQ(portals().size(), 1u);

  endBattle();  // Quit mission while the portal still holds the pilot
  EXPECT_TRUE(portals().empty());
  EXPECT_EQ(battle.carrierPilot, nullptr);
  // The handle must no longer lead to the portal that was removed.
  EXPECT_EQ(battle.returnPortal.object(), nullptr);
}

TEST_F(BattleArrivalTest, TheCarrierThatComesBackIsNoWingman) {
  spawnPlayer({0, 0, 300})->flags |= Invulnerable;
  for (int i = 0; i < 9; ++i) spawnWingman({20.0f * static_cast<float>(i), 0, 320})->flags |= Invulnerable;
  battle.carrierPilot = std::make_unique<ScriptedPilot>();
  runUntil(1);
  EXPECT_EQ(Hud::wingmenCount(), 9);
  runUntil(6);
  const Ship* carrier = battle.carrier.objectAs<Ship>();
  ASSERT_NE(carrier, nullptr);
  ASSERT_EQ(carrier->team(), &battle.friendlyTeam);
  // The carrier is now on the friendly team, yet the count stays at the nine wingmen, so team
  // membership alone does not make a ship a wingman.
  EXPECT_EQ(Hud::wingmenCount(), 9);
}

}  // namespace
}  // namespace karvossa

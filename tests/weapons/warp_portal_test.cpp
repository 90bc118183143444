// Warp portals: the timing of a warp-in with and without a delay, the ship it brings, a warp-out in the ship's
// place, the model's path, and the pilot of a warp-in that never arrives.
#include "weapons/warp_portal.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/device_services.h"
#include "tests/weapons/weapon_range.h"

namespace karvossa {
namespace {

using test::objectsOf;

// A pilot that tells when it is deleted.
class WatchedPilot : public test::RangePilot {
 public:
  // The flag belongs to the test and must outlive the pilot, whose destructor writes to it.
  explicit WatchedPilot(bool* deleted) : deleted_(deleted) {}
  ~WatchedPilot() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

class WarpPortalTest : public ::testing::Test {
 protected:
  WarpPortal& portal(float phase = 0) {
    // Made with new and left to the flight, which deletes it when its passage or the flight ends.
    auto& made = *new WarpPortal(range.flight, range.boxType.type, phase);
    made.setPosition(arrival);
    made.setOrientation(frame);
    return made;
  }
  // Steps until `done` holds (at most 20 s); the time of that step.
  float runUntil(const std::function<bool()>& done) {
    // A condition that never holds ends the wait after 20 s instead of hanging the test; the
    // caller's next check then fails.
    const float limit = range.flight.time() + 20;
    while (!done() && range.flight.time() < limit) range.runSteps(1);
    return range.flight.time();
  }
  bool shipArrived() const { return !objectsOf<Ship>(range.flight).empty(); }

  test::DeviceServices services;
  test::WeaponRange range;
  const Vector3 arrival{10, 20, -300};
  // Turned 45 degrees about the vertical, so that a mistaken axis or sign shows up in the checks.
  const Matrix3 frame = Matrix3::fromForwardUp(Vector3(1, 0, -1).normalized(), {0, 1, 0});
};

// The first step strictly after `after`.
void expectFirstStepAfter(float time, float after) {
  EXPECT_GT(time, after);
  // The step before must not yet have passed the due time, apart from rounding.
  EXPECT_LE(time - World::kStepLength, after + 1e-4f);
}

TEST_F(WarpPortalTest, AWarpInAnnouncesItselfAndBringsItsShipOnTime) {
  for (float delay : {0.0f, 2.5f}) {
    SCOPED_TRACE(delay);
    WarpPortal& gate = portal();
    const float t0 = range.flight.time();
    gate.scheduleWarpIn(t0, nullptr, &range.red, delay);
    // Without a delay the portal skips Waiting and is Incoming at once.
    EXPECT_EQ(gate.state(), delay > 0 ? WarpPortalState::Waiting : WarpPortalState::Incoming);
    // The condition is tested before the first step, so without a delay t1 equals t0.
    const float t1 = runUntil([&] { return gate.state() == WarpPortalState::Incoming; });
    if (delay > 0) expectFirstStepAfter(t1, t0 + delay);
    const float announced = runUntil([&] { return gate.state() == WarpPortalState::Announced; });
    expectFirstStepAfter(announced, t1 + WarpPortal::kAnnounceTime);
    const float arrived = runUntil([&] { return shipArrived(); });
    // Both the announcement and the arrival count from t1, when the portal became Incoming, not
    // from the scheduling.
    expectFirstStepAfter(arrived, t1 + WarpPortal::kPassageTime);
    EXPECT_TRUE(objectsOf<WarpPortal>(range.flight).empty()) << "the portal ends with the arrival";
    // Without this, shipArrived() would already be true in the next pass. The loop walks a
    // separate list of pointers, so deleting the ships does not disturb it.
    for (Ship* ship : objectsOf<Ship>(range.flight)) delete ship;
  }
}

TEST_F(WarpPortalTest, TheShipArrivesAtFullSpeedAlongItsForwardAxisWithItsPilotTeamAndPhase) {
  bool deleted = false;
  auto* pilot = new WatchedPilot(&deleted);
  // Ownership goes with the warp-in to the ship it brings, which deletes the pilot when the flight
  // ends.
  pilot->owned = true;
  portal(1234.5f).scheduleWarpIn(range.flight.time(), pilot, &range.red, 0);
  runUntil([&] { return shipArrived(); });
  const Ship& ship = *objectsOf<Ship>(range.flight).front();
  EXPECT_EQ(ship.controller(), pilot);
  EXPECT_EQ(ship.team(), &range.red);
  EXPECT_FLOAT_EQ(ship.animationPhase(), 1234.5f);
  EXPECT_NEAR(length(ship.orientation().c2 - frame.c2), 0, 1e-5f);
  EXPECT_NEAR(length(ship.velocity() - ship.forward() * range.boxType.type.params.SpeedMax), 0, 0.5f);
  EXPECT_NEAR(length(ship.position() - arrival), 0, 1);
  range.flight.endFlight();
  EXPECT_TRUE(deleted) << "owned by the ship it flew";
}

TEST_F(WarpPortalTest, APortalNeverScheduledStaysIdleUntilTheFlightEnds) {
  WarpPortal& gate = portal();
  // Far longer than the 4 s of a passage, so a portal that had started by itself would have
  // brought its ship by now.
  range.runSeconds(10);
  EXPECT_EQ(objectsOf<WarpPortal>(range.flight), std::vector<WarpPortal*>{&gate});
  EXPECT_EQ(gate.state(), WarpPortalState::Idle);
  EXPECT_FALSE(shipArrived());
}

TEST_F(WarpPortalTest, AWarpInEndedBeforeItArrivesDeletesOnlyAPilotOwnedByItsShip) {
  bool ownedDeleted = false, keptDeleted = false;
  auto* owned = new WatchedPilot(&ownedDeleted);
  owned->owned = true;
  // Lives on the stack and is not marked as owned, so nothing in the flight may delete it.
  WatchedPilot kept(&keptDeleted);
  portal().scheduleWarpIn(range.flight.time(), owned, &range.red, 1);
  portal().scheduleWarpIn(range.flight.time(), &kept, &range.blue, 0);
  // Neither ship arrives within 2 s of a 4 s passage: the delayed portal is 1 s into it, the other
  // 2 s. Both pilots are thus still held by their portals when the flight ends.
  range.runSeconds(2);
  range.flight.endFlight();
  EXPECT_TRUE(ownedDeleted);
  EXPECT_FALSE(keptDeleted);
  EXPECT_FALSE(shipArrived());
}

TEST_F(WarpPortalTest, AShipWarpingOutLeavesAPortalInItsPlace) {
  Ship& ship = range.ship(arrival);
  ship.setOrientation(frame);
  ship.setAnimationPhase(77);
  ship.setState(ShipState::WarpingOut);
  // One step replaces the ship with the portal, so the ship reference must not be used from here
  // on.
  range.runSteps(1);
  EXPECT_FALSE(shipArrived());
  const std::vector<WarpPortal*> portals = objectsOf<WarpPortal>(range.flight);
  ASSERT_EQ(portals.size(), 1u);
  const WarpPortal& gate = *portals.front();
  EXPECT_EQ(gate.state(), WarpPortalState::Outgoing);
  EXPECT_EQ(gate.position(), arrival);
  // The outgoing model starts exactly where the ship was, so the change from ship to portal shows
  // no jump.
  EXPECT_LT(length(gate.modelPositionAt(gate.stateTime()) - arrival), 1e-3f);
  const float departure = gate.stateTime();
  const float gone = runUntil([&] { return objectsOf<WarpPortal>(range.flight).empty(); });
  expectFirstStepAfter(gone, departure + WarpPortal::kPassageTime);
}

TEST_F(WarpPortalTest, HalfwayTheModelIs6250UnitsFromThePoint) {
  WarpPortal& in = portal();
  in.scheduleWarpIn(range.flight.time(), nullptr, &range.red, 0);
  WarpPortal& out = portal();
  out.beginWarpOut(range.flight.time());
  // Half of the 4 s passage. Both portals begin at the same time and place, so one moment serves
  // for both.
  const float halfway = range.flight.time() + 2;
  const Vector3 back = frame.c2;
  // The axis c2 points backwards, here (-0.707, 0, 0.707). The incoming model is therefore near
  // (-4409, 20, 4119) halfway, and the outgoing one equally far on the other side of the point.
  EXPECT_NEAR(length(in.modelPositionAt(halfway) - (arrival + back * 6250)), 0, 0.05f) << "behind";
  EXPECT_NEAR(length(out.modelPositionAt(halfway) - (arrival - back * 6250)), 0, 0.05f) << "ahead";
  EXPECT_LT(length(in.modelPositionAt(range.flight.time() + 4) - arrival), 1e-3f) << "there on arrival";
}

}  // namespace
}  // namespace karvossa

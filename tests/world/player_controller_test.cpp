/*
 * Drives a player controller by writing input actions directly and calling its update, then reads
 * the result from the ship, the controller or the calls recorded by the services. A plain update
 * leaves the flight's clock alone, while running seconds moves time on for the effects that fade
 * or expire. The ship is made once per test with the controller attached, and the flight is ended
 * before the members it uses are destroyed.
 */
#include "world/player_controller.h"

#include <gtest/gtest.h>

#include "core/controls.h"
#include "tests/world/test_ships.h"
#include "world/message.h"

namespace karvossa {
namespace {

using test::FlightFixture;
using test::RecordingShipServices;
using test::TestShipType;

// Sets an action as a poll of held inputs would have left it.
void setAction(InputAction& action, float value, float delta, int32_t state) {
  // The plain and the held fields get the same numbers, so the action looks alike through either.
  action.value = action.heldValue = value;
  action.delta = action.heldDelta = delta;
  action.state = state;
  action.heldActive = (state & Active) != 0;
}

class PlayerControllerTest : public ::testing::Test, public FlightFixture {
 protected:
  PlayerControllerTest() {
    ship = new Ship(flight, hull.type, {});
    ship->attachController(&player);
  }
  // Ends the flight here because hull, services and player are destroyed before the base that
  // holds it.
  void TearDown() override { flight.endFlight(); }
  void update() { player.update(flight.time()); }

  RecordingShipServices services;
  TestShipType hull;
  Controls controls;
  // Takes the controls in its initialiser, so it has to be declared after them.
  PlayerController player{controls};
  Ship* ship = nullptr;
};

TEST_F(PlayerControllerTest, ThrottleStepsStopAtZeroBeforeReversing) {
  struct Case {
    const char* what;
    float current;
    float value;
    float delta;
    int32_t state;
    bool stop;
    float result;
  };
  // In the first row 0.5 - 0.6 would be -0.1 but is held at 0; in the third -0.4 - 0.3 would be
  // -0.7 and is cut to -0.5.
  const Case cases[] = {
      {"a step that crosses zero stops there", 0.5f, 0, -0.6f, StepInput, false, 0},
      {"the next step reverses", 0, 0, -0.1f, StepInput, false, -0.1f},
      {"reverse is clamped", -0.4f, 0, -0.3f, StepInput, false, -0.5f},
      {"an axis value replaces the throttle", 0.8f, 0.3f, 0, AxisInput, false, 0.3f},
      {"the dead band", 0.8f, 0.005f, 0, AxisInput, false, 0},
      {"Stop overrides everything", 0.5f, 1, 0, AxisInput, true, 0},
  };
  for (const Case& c : cases) {
    // Each row sets its own starting throttle, so none depends on the one before.
    ship->setThrottle(c.current);
    setAction(controls.throttle, c.value, c.delta, c.state);
    setAction(controls.stop, c.stop ? 1 : 0, 0, c.stop ? Active | AxisInput : AxisInput);
    update();
    EXPECT_FLOAT_EQ(ship->throttle(), c.result) << c.what;
  }
}

TEST_F(PlayerControllerTest, SteeringFromAxisValuesOrTheCurrentCommandPlusSteps) {
  // The arguments are yaw, pitch and roll. The yaw of 0.2 is replaced by the axis, while the pitch
  // step is added: 0.1 + 0.1 = 0.2.
  ship->setSteering(0.2f, 0.1f, 0.5f);
  setAction(controls.yaw, 0.7f, 0, AxisInput);
  setAction(controls.pitch, 0, 0.1f, StepInput);
  setAction(controls.roll, -1, 0, Active | AxisInput);
  update();
  EXPECT_FLOAT_EQ(ship->steering().yaw, 0.7f);
  EXPECT_FLOAT_EQ(ship->steering().pitch, 0.2f);
  EXPECT_FLOAT_EQ(ship->steering().roll, -1);
}

TEST_F(PlayerControllerTest, FreezeJitterWandersThenFades) {
  ship->takeDamage({1, {}, {}, DamageKind::Freeze, nullptr});
  for (int i = 0; i < 10; ++i) update();
  EXPECT_NE(player.jitter.yaw, 0);
  // Each of the ten updates may move the jitter by at most 0.08.
  EXPECT_LE(std::fabs(player.jitter.yaw), 0.08f * 10);
  runSeconds(1.1f);
  // A copy, as the next update shrinks the jitter in place.
  const Steering frozen = player.jitter;
  update();
  EXPECT_FLOAT_EQ(player.jitter.yaw, frozen.yaw * 0.9f);
  EXPECT_FLOAT_EQ(player.jitter.pitch, frozen.pitch * 0.9f);
  EXPECT_FLOAT_EQ(player.jitter.roll, frozen.roll * 0.8f);
}

TEST_F(PlayerControllerTest, NoseLineThroughTheCarrierBlocksFiringForThreeSeconds) {
  TestShipType carrierHull{{20, 10, 40}};
  Ship* carrier = new Ship(flight, carrierHull.type, {0, 0, -300});
  services.carrierBody = carrier;
  setAction(controls.fire, 1, 0, Active | AxisInput);
  update();
  EXPECT_FLOAT_EQ(player.lastCarrierAim, flight.time());
  EXPECT_FALSE(player.weaponsAllowed(flight.time()));
  // Turns the nose about 86 degrees away, so the block runs on from the last aim: still on after
  // 2.9 s, over after 3.1 s.
  ship->setOrientation(Matrix3::fromAxisAngle(1.5f, {0, 1, 0}));
  runSeconds(2.9f);
  EXPECT_FALSE(player.weaponsAllowed(flight.time()));
  runSeconds(0.2f);
  EXPECT_TRUE(player.weaponsAllowed(flight.time()));
  player.weaponsEnabled = false;
  EXPECT_FALSE(player.weaponsAllowed(flight.time()));
  // Drops the pointer before the flight ends and the carrier goes with it.
  services.carrierBody = nullptr;
}

TEST_F(PlayerControllerTest, SpecialBoostAndLockActOnPressOrHold) {
  hull.type.flags = ShipRamShield;
  hull.type.params.BoostSpeedMax = 40;
  hull.type.params.BoostSpeedDuration = 2;
  setAction(controls.special, 1, 0, Active | WasInactive);
  // Without WasInactive this is a held input, which is enough for the boost.
  setAction(controls.boost, 1, 0, Active);
  setAction(controls.lockTarget, 1, 0, Active | WasInactive);
  update();
  EXPECT_TRUE(ship->isSpeedBoosting());
  EXPECT_FALSE(ship->canShield());
  // The lock is now held, no longer freshly pressed, and must not toggle a second time.
  setAction(controls.lockTarget, 1, 0, Active);
  update();
  EXPECT_EQ(services.calls, (std::vector<std::string>{"ram shield", "toggle lock"}));
}

TEST_F(PlayerControllerTest, OnlyAvoidBodyMessagesAreTaken) {
  EXPECT_FALSE(player.handleMessage(Message::steerToPoint({}, 1, 2)));
  // Time 4 and duration 3 give the 7 in the recorded call.
  EXPECT_TRUE(player.handleMessage(Message::avoidBody(ship, 4, 3)));
  EXPECT_EQ(services.calls, std::vector<std::string>{"engines powering until 7"});
  EXPECT_EQ(ship->pilotStats(), &player.stats);
}

}  // namespace
}  // namespace karvossa

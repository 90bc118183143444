/*
 * Flies ships in fixed world steps under a scripted pilot and checks their speed, spin, boosts,
 * repair, special abilities and the place their sounds are heard from. A test sets up the hull
 * type, creates a ship, writes the pilot's controls, runs steps or seconds, and then reads the
 * ship, the camera's shakes, the recorded service calls or the playing voices. The ship reads its
 * hull type while it flies, so a parameter changed in mid-test takes effect at once. The sound
 * tests fly several ships in turn and release the camera before they delete one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "audio/audio_system.h"
#include "audio/object_sound.h"
#include "tests/world/test_ships.h"
#include "tests/world/test_sounds.h"
#include "world/approach_rate.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"

namespace karvossa {
namespace {

using test::CommandController;
using test::FlightFixture;
using test::RecordingShipServices;
using test::TestShipType;

// Length of one step in seconds; limits given per second are multiplied by it to get the change of
// a single step.
constexpr float kFlightStep = World::kStepLength;

// The members are destroyed before the FlightFixture base that holds the flight, so TearDown has
// to end the flight while hull still exists. ship points at the latest ship from flyShip.
class ShipFlightTest : public ::testing::Test, public FlightFixture {
 protected:
  Ship& flyShip() {
    ship = new Ship(flight, hull.type, {});
    ship->attachController(&pilot);
    return *ship;
  }
  // Before the hull type goes.
  void TearDown() override { flight.endFlight(); }
  // Signed, so flying backward is negative, and sideways velocity does not show in it.
  float forwardSpeed() const { return dot(ship->velocity(), ship->forward()); }

  RecordingShipServices services;
  TestShipType hull;
  CommandController pilot;
  Ship* ship = nullptr;
};

// The arguments are current value, target, rise limit, fall limit and step length. From 0 to 10
// the gap asks for 100 per second and is held to 2. From 9.9 the gap of 0.1 over 0.1 s asks for 1,
// below the limit, so one step lands on the target instead of passing it.
TEST(ApproachRateTest, RiseBoundsAwayFromZeroAndFallTowardIt) {
  EXPECT_FLOAT_EQ(approachRate(0, 10, 2, 5, 0.1f), 2);
  EXPECT_FLOAT_EQ(approachRate(10, 0, 2, 5, 0.1f), -5);
  EXPECT_FLOAT_EQ(approachRate(-10, -20, 2, 5, 0.1f), -2) << "negative: the limits exchange";
  EXPECT_NEAR(approachRate(9.9f, 10, 2, 5, 0.1f), 1.0f, 1e-4);
}

TEST_F(ShipFlightTest, ThrottleApproachesItsSpeedWithinTheAccelerationLimits) {
  flyShip();
  pilot.throttle = 0.5f;
  float previous = 0;
  for (int i = 0; i < 60; ++i) {
    runSteps(1);
    EXPECT_LE(forwardSpeed() - previous, 10 * kFlightStep + 1e-4f) << "SpeedAcc per second";
    previous = forwardSpeed();
  }
  // Half throttle settles at 10, so full throttle stands for 20. At 10 per second that takes one
  // second, which the 60 steps have to cover.
  EXPECT_NEAR(forwardSpeed(), 10, 1e-3);
  pilot.throttle = 0;
  runSteps(1);
  EXPECT_NEAR(forwardSpeed(), 10 - 5 * kFlightStep, 1e-3) << "SpeedDec per second";
  EXPECT_NEAR(length(ship->velocity()), std::fabs(forwardSpeed()), 1e-3) << "no sideways drift";
}

TEST_F(ShipFlightTest, TurnsYawPitchAndRollAboutTheBodyAxesAtTurnMax) {
  flyShip();
  struct Case {
    float yaw, pitch, roll;
    Vector3 spin;  // in body axes
  };
  // Yaw right turns about -up, pitch up about right, roll positively about forward (-back).
  for (const Case& c : {Case{1, 0, 0, {0, -2, 0}}, Case{0, 1, 0, {2, 0, 0}}, Case{0, 0, 1, {0, 0, -2}}}) {
    // Each case starts level and at rest, or the turn left by the previous one would spoil the
    // measured first step.
    ship->setOrientation(Matrix3());
    ship->setAngularVelocity({});
    pilot.yaw = c.yaw, pilot.pitch = c.pitch, pilot.roll = c.roll;
    runSteps(1);
    EXPECT_NEAR(length(ship->angularVelocity()), 4 * kFlightStep, 1e-4) << "TurnAcc per second";
    runSteps(30);
    // The ship has turned by now, so its world spin is brought back into body axes before it is
    // compared. Reaching 2 at 4 per second takes half a second, which the 31 steps have to cover.
    const Vector3 spin = ship->orientation().transformTransposed(ship->angularVelocity());
    EXPECT_NEAR(spin.x, c.spin.x, 1e-3);
    EXPECT_NEAR(spin.y, c.spin.y, 1e-3);
    EXPECT_NEAR(spin.z, c.spin.z, 1e-3);
  }
}

// The square of the spin decides: 1.5 gives 2.25, above the limit noted below, and one step takes
// 3 % off, leaving 1.455. 1.4 gives 1.96 and stays as it is.
TEST_F(ShipFlightTest, SpinAboveTheSquareRootOfTurnMaxIsDamped) {
  flyShip();
  ship->setAngularVelocity({0, 0, 1.5f});
  hull.type.params.TurnAcc = 0;  // no torque: only the damping acts
  runSteps(1);
  EXPECT_NEAR(length(ship->angularVelocity()), 1.5f * 0.97f, 1e-4);
  ship->setAngularVelocity({0, 0, 1.4f});  // 1.96 < 2.0619
  runSteps(1);
  EXPECT_NEAR(length(ship->angularVelocity()), 1.4f, 1e-4);
}

TEST_F(ShipFlightTest, SpeedBoostTimesAndReadiness) {
  hull.type.params.BoostSpeedMax = 40;
  hull.type.params.BoostSpeedAcc = 30;
  hull.type.params.BoostSpeedDuration = 2;
  hull.type.params.BoostSpeedInterval = 6;
  flyShip();
  runSeconds(1);
  const float start = flight.time();
  ship->speedBoost(1);
  EXPECT_FLOAT_EQ(ship->speedBoostEnd(), start + 2);
  EXPECT_FLOAT_EQ(ship->speedBoostReady(), start + 6);
  EXPECT_FALSE(ship->canSpeedBoost());
  runSeconds(1);
  EXPECT_NEAR(forwardSpeed(), 30, 1e-3) << "BoostSpeedAcc whatever the throttle";
  // With the second before it this makes 6.1 s since the boost, just past the ready time of 6 s.
  runSeconds(5.1f);
  flight.camera.attach(ship, Vector3(), Matrix3(1.0f));
  // Half strength halves the duration from 2 s to 1 s but keeps the 4 s between end and readiness,
  // so the next boost is ready after 1 + 4 = 5 s and not after 3.
  ship->speedBoost(0.5f);
  EXPECT_FLOAT_EQ(ship->speedBoostEnd(), flight.time() + 1);
  EXPECT_FLOAT_EQ(ship->speedBoostReady(), flight.time() + 5);
  ASSERT_EQ(flight.camera.shakes().size(), 1u) << "the followed ship's boost rumbles";
  // The boost lasts 1 s: 0.4 s of build-up leaves 0.6 s, of which 80 % (0.48 s) is held. The fade
  // takes the other 0.12 s and 0.5 s more, so the rumble ends half a second after the boost.
  const CameraShake rumble = flight.camera.shakes()[0];
  EXPECT_FLOAT_EQ(rumble.amplitude, 0.007f);
  EXPECT_NEAR(rumble.attackEnd - rumble.start, 0.4f, 1e-5);
  EXPECT_NEAR(rumble.holdEnd - rumble.attackEnd, 0.8f * 0.6f, 1e-5);
  EXPECT_NEAR(rumble.releaseEnd - rumble.holdEnd, 0.2f * 0.6f + 0.5f, 1e-5);

  hull.type.params.BoostSpeedMax = 0;
  // Waits beyond the 5 s of the last boost, so that the refusal comes from the zero maximum and
  // not from the interval.
  runSeconds(6);
  EXPECT_FALSE(ship->canSpeedBoost());
}

// The stick rolls the other way, yet the boost goes by its own argument. 30 per second reaches 5
// in a sixth of a second, well inside the 1 s boost, and 5 squared is 25, below the raised TurnMax
// of 30.
TEST_F(ShipFlightTest, RollBoostSpinsItsOwnWayAtBoostRollMax) {
  hull.type.params.BoostRollMax = 5;
  hull.type.params.BoostRollAcc = 30;
  hull.type.params.BoostRollDuration = 1;
  hull.type.params.BoostRollInterval = 3;
  hull.type.params.TurnMax = 30;  // keep the spin damping out of the way
  flyShip();
  pilot.roll = -1;
  ship->rollBoost(1);
  EXPECT_TRUE(ship->flags & RollBoostPositive);
  runSeconds(0.5f);
  EXPECT_NEAR(dot(ship->angularVelocity(), ship->forward()), 5, 1e-3);
}

TEST_F(ShipFlightTest, ABoostShorterThanTheRumblesBuildUpOnlyBuildsAndFades) {
  hull.type.params.BoostTurnMax = 4;
  hull.type.params.BoostTurnAcc = 8;
  hull.type.params.BoostTurnDuration = 0.2f;
  hull.type.params.BoostTurnInterval = 3;
  flyShip();
  flight.camera.attach(ship, Vector3(), Matrix3(1.0f));
  ship->turnBoost();
  ASSERT_EQ(flight.camera.shakes().size(), 1u);
  const CameraShake rumble = flight.camera.shakes()[0];
  // A boost of 0.2 s is over before the 0.4 s build-up would be, so nothing is left to hold and
  // only the 0.5 s fade follows.
  EXPECT_FLOAT_EQ(rumble.holdEnd, rumble.attackEnd);
  EXPECT_NEAR(rumble.releaseEnd - rumble.holdEnd, 0.5f, 1e-5);
}

TEST_F(ShipFlightTest, RepairSlowsHealsAtATenthPerSecondAndBlocksBoosts) {
  hull.type.flags = ShipRepair;
  hull.type.params.BoostSpeedMax = 40;
  flyShip();
  pilot.throttle = 1;
  // Three seconds at 10 per second bring the ship to its full 20, so that the slowing can be
  // measured from a steady speed. The throttle stays open afterwards: the repair has to override
  // it.
  runSeconds(3);
  ship->takeDamage({50, {}, {}, DamageKind::Beam, nullptr});
  ship->repair();
  EXPECT_FALSE(ship->canSpeedBoost());
  const float speed = forwardSpeed();
  runSeconds(1);
  EXPECT_NEAR(ship->health(), 60, 0.01f) << "10 % of Health per second";
  EXPECT_NEAR(forwardSpeed(), speed - 5, 1e-3) << "toward a stop at SpeedDec";
  runSeconds(4);
  // The pool gives back 37.5 of the 50 points lost. At 10 per second it is spent after 3.75 s,
  // within the 5 s flown, and health stops at 87.5.
  EXPECT_NEAR(ship->health(), 50 + 37.5f, 0.01f) << "until the pool is spent";
  EXPECT_EQ(ship->repairPool(), 0);
  EXPECT_FLOAT_EQ(ship->specialCharge(), 0);
  EXPECT_EQ(services.calls, std::vector<std::string>{});  // not the camera's ship: no notice
}

// The followed ship is heard relative to the listener, where the camera sees it; any other ship (the player's
// included, when the camera is elsewhere) where it is.
struct SoundPlaceCase {
  const char* what;
  bool followed;
  bool playerShip;
};

const SoundPlaceCase kSoundPlaceCases[] = {
    {"followed by the camera", true, false},
    {"the player's ship, the camera elsewhere", false, true},
};

TEST_F(ShipFlightTest, TheRepairPlaysThePowerDownOnTheShip) {
  const test::HeldSound powerdown(sharedShipMedia.enginePowerdownSound, "Sounds/EnginePowerdown.wav");
  hull.type.flags = ShipRepair;
  const Vector3 cameraOffset(0, 2, 10);
  for (const SoundPlaceCase& c : kSoundPlaceCases) {
    SCOPED_TRACE(c.what);
    // Away from the origin, so that a place in the world cannot be mistaken for one relative to
    // the listener.
    Ship& repaired = *new Ship(flight, hull.type, {5, 0, 0});
    if (c.followed) flight.camera.attach(&repaired, cameraOffset, Matrix3(1.0f));
    services.playerShip = c.playerShip ? &repaired : nullptr;
    runSteps(1);  // a repair waits for the end of the (unstarted) speed boost
    repaired.takeDamage({50, {}, {}, DamageKind::Beam, nullptr});
    repaired.repair();
    ASSERT_EQ(powerdown.voices().size(), 1u);
    const Voice& voice = *powerdown.voices()[0];
    EXPECT_EQ(voice.hasFlag(VoiceFlag::Relative), c.followed);
    // The camera sits at (0, 2, 10) from the ship with the same axes, so the listener hears the
    // ship at (0, -2, -10). In the other case the voice is at (5, 0, 0) in the world.
    EXPECT_EQ(voice.position, c.followed ? -cameraOffset : repaired.position());
    EXPECT_EQ(voice.priority, c.followed ? 100 : 150);
    EXPECT_EQ(voice.referenceDistance, 5.0f);
    EXPECT_FALSE(voice.hasFlag(VoiceFlag::Looping));
    // Silenced and released before the ship goes: the next round expects exactly one voice, and
    // the camera must not be left with a deleted target.
    audioSystem.stopAll();
    flight.camera.setTarget(nullptr);
    delete &repaired;
  }
}

TEST_F(ShipFlightTest, EngineLoopsOfTheFollowedShipSitAtItsOffsetFromTheListener) {
  const test::HeldSound engine(hull.type.shipSounds.emplace_back().sound, "Sounds/Engine.wav");
  hull.type.shipSounds.back().offset = {1, 0, 0};
  hull.type.shipSounds.back().mode = static_cast<int32_t>(ShipSoundMode::ConstantLoop);
  const Vector3 cameraOffset(0, 2, 10);
  for (const SoundPlaceCase& c : kSoundPlaceCases) {
    SCOPED_TRACE(c.what);
    flyShip();
    if (c.followed) flight.camera.attach(ship, cameraOffset, Matrix3(1.0f));
    services.playerShip = c.playerShip ? ship : nullptr;
    runSteps(1);
    ASSERT_EQ(engine.voices().size(), 1u);
    const Voice& voice = *engine.voices()[0];
    EXPECT_EQ(voice.hasFlag(VoiceFlag::Relative), c.followed);
    // Followed, the sound's own offset is kept and the camera's taken off: (1, 0, 0) - (0, 2, 10)
    // = (1, -2, -10).
    EXPECT_EQ(voice.position, c.followed ? Vector3(1, 0, 0) - cameraOffset : ship->position() + Vector3(1, 0, 0));
    flight.camera.setTarget(nullptr);
    // There is no stopAll in this loop: deleting the ship has to end its engine voice, or the next
    // round would find two.
    delete ship;
  }
}

TEST_F(ShipFlightTest, TheFollowedShipIsHeardWhereTheCameraSeesIt) {
  // An engine loop and a one-shot on the right of the tail, heard from the views on board in units of the radius:
  // the listener's axes are the camera's, so in the chase view the ship is ahead and below, and looking back its
  // right is on the listener's left.
  const test::HeldSound engine(hull.type.shipSounds.emplace_back().sound, "Sounds/Engine.wav");
  const test::HeldSound shot(sharedShipMedia.teleportSound, "Sounds/Teleport.wav");
  hull.type.shipSounds.back().mode = static_cast<int32_t>(ShipSoundMode::ConstantLoop);
  // The columns are right, up and back, so this is half a turn about the up axis.
  const Matrix3 turnedAround(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1));
  const Matrix3 lookRight = Matrix3::fromForwardUp({1, 0, 0}, {0, 1, 0});
  const Matrix3 lookLeft = Matrix3::fromForwardUp({-1, 0, 0}, {0, 1, 0});
  struct Case {
    const char* view;
    Vector3 offset;  // the camera's in the ship's frame, and its turn from the ship's axes
    Matrix3 turn;
    Vector3 heard;  // in the listener's frame
  };
  // heard is the tail point (1, 0, 1) minus the camera's offset, expressed in the camera's axes.
  // In the chase view that is (1, 0, 1) - (0, 0.5, 2.5) = (1, -0.5, -1.5). Looking behind, the
  // difference (1, -0.3, 3.5) has x and z turned over and becomes (-1, -0.3, -3.5).
  const Case cases[] = {
      {"chase", {0, 0.5f, 2.5f}, Matrix3(1.0f), {1, -0.5f, -1.5f}},
      {"chase, looking behind", {0, 0.3f, -2.5f}, turnedAround, {-1, -0.3f, -3.5f}},
      {"chase, looking right", {-3, 0, 0}, lookRight, {1, 0, -4}},
      {"chase, looking left", {3, 0, 0}, lookLeft, {-1, 0, -2}},
      {"cockpit", {}, Matrix3(1.0f), {1, 0, 1}},
      {"cockpit, looking behind", {}, turnedAround, {-1, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    flyShip();
    const float r = ship->radius();
    const Vector3 tailRight(r, 0, r);
    hull.type.shipSounds.back().offset = tailRight;
    flight.camera.attach(ship, r * c.offset, c.turn);
    runSteps(1);
    // The one-shot goes through soundPlaceOf at the same point as the loop, so both voices have to
    // agree with the same expected place.
    playObjectSound(soundPlaceOf(*ship), sharedShipMedia.teleportSound.get(), tailRight, 3, false);
    ASSERT_EQ(engine.voices().size(), 1u);
    ASSERT_EQ(shot.voices().size(), 1u);
    for (const Voice* voice : {engine.voices()[0], shot.voices()[0]}) {
      EXPECT_TRUE(voice->hasFlag(VoiceFlag::Relative));
      EXPECT_NEAR(length(voice->position - r * c.heard), 0, 1e-4f) << voice->position;
    }
    audioSystem.stopAll();
    flight.camera.setTarget(nullptr);
    delete ship;
  }
}

TEST_F(ShipFlightTest, TheOrbitedShipIsHeardWhereTheOrbitingCameraSeesIt) {
  // The showcase circles the carrier behind the menus: its hum goes round the listener with the view, at the
  // distance the picture shows, whatever turn a view on board left behind.
  const test::HeldSound engine(hull.type.shipSounds.emplace_back().sound, "Sounds/Engine.wav");
  hull.type.shipSounds.back().mode = static_cast<int32_t>(ShipSoundMode::ConstantLoop);
  const Matrix3 turnedAround(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1));
  const float speed = 0.05f;
  struct Case {
    const char* view;
    float phase;  // seconds
    Matrix3 turnBefore;
  };
  // The phase is an angle divided by the orbit speed: a quarter round at 0.05 radians per second
  // is about 31.4 s. The last row must match the second, as the earlier turn may not carry over
  // into the orbit.
  const Case cases[] = {
      {"orbit start", 0, Matrix3(1.0f)},
      {"a quarter round", 0.5f * std::numbers::pi_v<float> / speed, Matrix3(1.0f)},
      {"a quarter round after looking behind", 0.5f * std::numbers::pi_v<float> / speed, turnedAround},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    flyShip();
    // Turned 45 degrees, so that mixing up ship, world and camera axes would give a wrong place.
    ship->setOrientation(Matrix3::fromForwardUp(Vector3(1, 0, -1).normalized(), {0, 1, 0}));
    const float r = ship->radius();
    const Vector3 tailRight(r, 0, r);
    hull.type.shipSounds.back().offset = tailRight;
    flight.camera.attach(ship, r * Vector3(0, 0.3f, -2.5f), c.turnBefore);
    flight.camera.orbit(ship, r * Vector3(0, 3, 10), speed, c.phase);
    runSteps(1);
    // Brings the camera to the flight's current time, so that the expected place is taken from the
    // view that belongs to the step just run.
    flight.camera.update(flight.time());
    const Camera& camera = flight.camera;
    // Worked out from the camera itself: the tail point goes from ship to world axes, then
    // relative to the camera and into its axes.
    const Vector3 seen = camera.orientation().transformTransposed(
        ship->position() + ship->orientation().transform(tailRight) - camera.position());
    ASSERT_EQ(engine.voices().size(), 1u);
    const Voice& voice = *engine.voices()[0];
    EXPECT_TRUE(voice.hasFlag(VoiceFlag::Relative));
    EXPECT_NEAR(length(voice.position - seen), 0, 1e-3f * r) << voice.position << " seen at " << seen;
    audioSystem.stopAll();
    flight.camera.setTarget(nullptr);
    delete ship;
  }
}

// Full throttle would aim at 20 with 10 per second; frozen, the ship aims at 10 with 20 per second
// and so gets there in half a second.
TEST_F(ShipFlightTest, FrozenShipAimsAtHalfSpeedWithTwiceTheAcceleration) {
  flyShip();
  ship->takeDamage({10, {}, {}, DamageKind::Freeze, nullptr});
  pilot.throttle = 1;
  runSteps(1);
  EXPECT_NEAR(forwardSpeed(), 20 * kFlightStep, 1e-4);
  runSeconds(2);
  EXPECT_NEAR(forwardSpeed(), 10, 1e-3);
}

// Both specials are asked for, but the type's flag decides which one acts. The charge restarts
// from 0 and grows evenly: half a second gives 0.1 for a full charge in 5 s, 0.5 for 1 s and 0.5 /
// 7 for 7 s.
TEST_F(ShipFlightTest, SpecialsAndTheirCharge) {
  struct Case {
    uint32_t flag;
    const char* effect;
    float chargeAfterHalfASecond;
  };
  for (const Case& c : {Case{ShipEnergyShield, "energy shield", 0.1f}, Case{ShipTeleport, "teleport", 0.5f},
                        Case{ShipRamShield, "ram shield", 0.5f / 7}}) {
    services.calls.clear();
    hull.type.flags = c.flag;
    Ship& s = flyShip();
    // Following the ship matters for the count below: the repair test, whose ship is not the
    // camera's, expects no call at all.
    flight.camera.setTarget(&s);
    s.teleport();
    s.raiseShield();
    runSeconds(0.5f);
    EXPECT_NEAR(s.specialCharge(), c.chargeAfterHalfASecond, 1e-4) << c.effect;
    ASSERT_EQ(services.calls.size(), 2u) << c.effect;
    EXPECT_EQ(services.calls[0], c.effect);
    flight.camera.setTarget(nullptr);
    // The earlier ships stay in the flight, so the pilot is taken off before the next one gets it.
    s.detachController(&pilot);
  }
  runSeconds(3);
  // ship is still the last one made, the ram shield's: 0.5 s and 3 s of 7 s make 0.5.
  EXPECT_NEAR(ship->specialCharge(), 0.5f, 1e-4) << "the ram shield 3.5 s after it was raised";
}

// Drift needs both a running speed boost and the type's flag. The requests are made without a
// boost, then without the flag, then with both, and once more after the 2 s boost has run out.
TEST_F(ShipFlightTest, DriftOnlyDuringASpeedBoostOfADriftType) {
  hull.type.params.BoostSpeedMax = 40;
  hull.type.params.BoostSpeedDuration = 2;
  flyShip();
  ship->setInertialDrift(true);
  EXPECT_FALSE(ship->drift());
  ship->speedBoost(1);
  ship->setInertialDrift(true);
  EXPECT_FALSE(ship->drift()) << "the type lacks the flag";
  hull.type.flags = ShipDriftWhileBoosting;
  ship->setInertialDrift(true);
  EXPECT_TRUE(ship->drift());
  // Drifting keeps the sideways velocity that a plain ship would damp away.
  ship->setVelocity({5, 0, 0});
  runSteps(3);
  EXPECT_NEAR(ship->velocity().x, 5, 1e-3);
  runSeconds(2);
  ship->setInertialDrift(true);
  EXPECT_FALSE(ship->drift()) << "after the boost";
}

}  // namespace
}  // namespace karvossa

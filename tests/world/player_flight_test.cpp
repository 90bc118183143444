// The player's ship flown for 10 s by recorded keys through the default controls, checked against the flight
// model's figures: SpeedAcc 10, SpeedDec 5, SpeedMax 20, TurnAcc 4, TurnMax 2, a speed boost to 40 at 30 for 2 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/controls.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "tests/support/recorded_input_devices.h"
#include "tests/world/test_ships.h"
#include "world/mounted_weapon.h"
#include "world/player_controller.h"

namespace karvossa {
namespace {

using test::FiringStepsGun;
using test::FlightFixture;
using test::ReadySecondary;
using test::RecordingShipServices;
using test::TestShipType;
using testing::RecordedInputDevices;

float angleBetween(Vector3 a, Vector3 b) { return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)); }

// Mounts of weapon type 1 carry a gun, the others a secondary.
class ArmingShipServices : public RecordingShipServices {
 public:
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override {
    if (mount.weaponType == 1) return new FiringStepsGun(ship.world());
    return new ReadySecondary(ship.world());
  }
};

class PlayerFlightTest : public ::testing::Test, public FlightFixture {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot("Data");
    controls.setInputDevices(devices);
    controls.loadDefaults();
    resourceLocator.clear();
    hull.type.params.BoostSpeedMax = 40;
    hull.type.params.BoostSpeedAcc = 30;
    hull.type.params.BoostSpeedDuration = 2;
    hull.type.params.BoostSpeedInterval = 6;
    hull.type.weaponMounts.assign(2, {});
    hull.type.weaponMounts.back().weaponType = 1;
    ship = new Ship(flight, hull.type, {});
    ship->attachController(&player);
    flight.setInputBindings(&controls);
  }
  void TearDown() override {
    flight.endFlight();
    flight.setInputBindings(nullptr);
  }
  float forwardSpeed() const { return dot(ship->velocity(), ship->forward()); }
  // A press of the mouse button, which the next poll counts even when the button is up again by then.
  void click(uint8_t button) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = button;
    controls.recordMouseClick(press);
  }

  ArmingShipServices services;
  RecordedInputDevices devices;
  Controls controls;
  TestShipType hull;
  PlayerController player{controls};
  Ship* ship = nullptr;
};

TEST_F(PlayerFlightTest, AccelerateTurnRollBoostAndStop) {
  ASSERT_FALSE(controls.throttle.bindings.empty());

  // W for 1 s steps the throttle to 1; the speed grows at 10 per second to 20 at 2 s.
  devices.keys = {SDLK_w};
  runSeconds(1);
  EXPECT_NEAR(ship->throttle(), 1, 0.01f);
  devices.keys.clear();
  runSeconds(2);
  EXPECT_NEAR(forwardSpeed(), 20, 0.01f);
  EXPECT_NEAR(ship->position().z, -40, 0.5f) << "10 t^2 / 2 over 2 s, then 20 for 1 s";
  EXPECT_NEAR(ship->position().x, 0, 1e-3);

  // Right for 1 s: up to 2 rad/s in 0.5 s, held, braked in 0.5 s after release: 2 rad to the right, less what the
  // spin damping above the square root of TurnMax trims off the ramps, but at least the 1.75 rad of the ramp up
  // and the hold.
  const Vector3 before = ship->forward();
  devices.keys = {SDLK_RIGHT};
  runSeconds(1);
  devices.keys.clear();
  runSeconds(1);
  EXPECT_NEAR(length(ship->angularVelocity()), 0, 0.01f);
  EXPECT_GE(angleBetween(before, ship->forward()), 1.75f);
  EXPECT_LE(angleBetween(before, ship->forward()), 2);
  EXPECT_GT(ship->forward().x, 0.8f) << "the nose went right";
  EXPECT_NEAR(forwardSpeed(), 20, 0.1f);
  EXPECT_GT(dot(ship->velocity() / length(ship->velocity()), ship->forward()), 0.99f) << "the path follows the nose";

  // E for 1 s rolls as far about the nose, which keeps pointing the same way.
  const Vector3 nose = ship->forward(), up = ship->orientation().c1;
  devices.keys = {SDLK_e};
  runSeconds(1);
  devices.keys.clear();
  runSeconds(1);
  EXPECT_LT(angleBetween(nose, ship->forward()), 0.02f);
  EXPECT_GE(angleBetween(up, ship->orientation().c1), 1.75f);
  EXPECT_LE(angleBetween(up, ship->orientation().c1), 2);
  EXPECT_GT(dot(cross(up, ship->orientation().c1), nose), 0) << "a positive roll about the nose";

  // Tab: the boost climbs at 30 per second to 40 and runs 2 s; X then stops the ship at 5 per second.
  devices.keys = {SDLK_TAB};
  runSteps(1);
  const float boostEnd = ship->speedBoostEnd();
  EXPECT_FLOAT_EQ(boostEnd, flight.time() + 2);
  devices.keys.clear();
  runSeconds(0.5f);
  EXPECT_NEAR(forwardSpeed(), 20 + 30 * (0.5f + 1 / 30.0f), 0.1f);
  runSeconds(1.4f);
  EXPECT_NEAR(forwardSpeed(), 40, 0.01f);
  devices.keys = {SDLK_x};
  runSeconds(1.1f);
  EXPECT_EQ(ship->throttle(), 0);
  // The step at the boost's end already brakes.
  const long brakingSteps = std::lround((flight.time() - boostEnd) * 30) + 1;
  EXPECT_NEAR(forwardSpeed(), 40 - 5.0f / 30 * brakingSteps, 0.01f);
  EXPECT_NEAR(flight.time(), 10, 0.05f);
}

TEST_F(PlayerFlightTest, APressActsOnceHoweverManyStepsItsFrameRuns) {
  // A slow frame polls once and then catches up with several steps, all of which see the same press.
  const auto& secondary = static_cast<const ReadySecondary&>(*ship->weapons().front());
  struct Case {
    const char* what;
    int32_t key;
    std::function<int()> acts;
  };
  const Case cases[] = {
      {"Lock target toggles the lock", SDLK_t,
       [&] { return static_cast<int>(std::count(services.calls.begin(), services.calls.end(), "toggle lock")); }},
      {"Special fires the secondary", SDLK_LALT, [&] { return secondary.shots; }},
  };
  for (const Case& c : cases) {
    for (int steps : {1, 2, 3, World::kMaxStepsPerFrame}) {
      SCOPED_TRACE(steps);
      const int before = c.acts();
      for (int press = 0; press < 2; ++press) {
        devices.keys = {c.key};
        runFrame(steps);
        devices.keys.clear();
        runFrame(steps);
      }
      EXPECT_EQ(c.acts() - before, 2) << c.what;
    }
  }
}

TEST_F(PlayerFlightTest, AFrameShorterThanAStepPollsNothingSoAPressActsInTheNextStep) {
  // Above 30 frames a second most frames run no step. Polled there, a click or a press would be spent before
  // any step saw it.
  const auto& secondary = static_cast<const ReadySecondary&>(*ship->weapons().front());
  struct Case {
    const char* what;
    std::function<void()> press;
    std::function<int()> acts;
  };
  const Case cases[] = {
      {"a click on Special fires the secondary", [&] { click(SDL_BUTTON_RIGHT); }, [&] { return secondary.shots; }},
      {"Special held down fires the secondary", [&] { devices.keys = {SDLK_LALT}; }, [&] { return secondary.shots; }},
      {"Lock target held down toggles the lock", [&] { devices.keys = {SDLK_t}; },
       [&] { return static_cast<int>(std::count(services.calls.begin(), services.calls.end(), "toggle lock")); }},
  };
  for (const Case& c : cases) {
    for (const double share : {0.2, 0.3, 0.45}) {
      SCOPED_TRACE(share);
      runFrame(1);  // half a step past the last step
      const int before = c.acts();
      const uint32_t polls = flight.inputPolls();
      const float last = flight.time();
      c.press();
      int framesWithoutStep = 0;
      for (; flight.time() == last; ++framesWithoutStep) {
        runFrameAfter(share * World::kStepLength);
        if (flight.time() == last) {
          EXPECT_EQ(flight.inputPolls(), polls) << c.what;
        }
      }
      EXPECT_GE(framesWithoutStep, 2) << "the frame that stepped and at least one before it";
      EXPECT_EQ(flight.inputPolls(), polls + 1) << c.what;
      EXPECT_EQ(c.acts() - before, 1) << c.what;
      devices.keys.clear();
    }
  }
}

TEST_F(PlayerFlightTest, WhatHappensOnceMovesTheCommandsOnceHoweverManyStepsItsFrameRuns) {
  auto joystick = std::make_shared<testing::RecordedJoystick>();
  joystick->balls = {Vector2i()};
  devices.joysticks = {joystick};
  controls.setJoystickEnabled(true);
  ASSERT_TRUE(controls.hasOpenJoystick());
  struct Case {
    const char* what;
    std::function<void()> input;
    bool roll;  // the roll command, else the throttle
    float once, perStep;
  };
  // The shipped throttle steps by 8 dt a wheel notch and by dt a step while W is held; the extra bindings are
  // all step usages: a click lasts dt, the mouse and a trackball move by their motion over the window's width.
  const Case cases[] = {
      {"a wheel notch", [&] { click(SDL_BUTTON_WHEELUP); }, false, 8 / 30.0f, 0},
      {"a click that is over by the poll",
       [&] {
         controls.throttle.addBinding(DeviceType::MouseButton, 0, SDL_BUTTON_MIDDLE, PositiveStep);
         click(SDL_BUTTON_MIDDLE);
       },
       false, 1 / 30.0f, 0},
      // Alone on the roll, so that the command adds up rather than starting from the keys' value each step.
      {"mouse motion",
       [&] {
         controls.roll.bindings = {{DeviceType::MouseAxis, 0, 0, PositiveStep}};
         devices.mouseMotion = {80, 0};
       },
       true, 0.1f, 0},
      {"trackball motion",
       [&] {
         controls.throttle.addBinding(DeviceType::Trackball, 1, 0, PositiveStep);
         joystick->balls = {Vector2i(0, 80)};
       },
       false, 0.1f, 0},
      {"a held key is a rate", [&] { devices.keys = {SDLK_w}; }, false, 0, 1 / 30.0f},
      {"a held button is a rate",
       [&] {
         controls.throttle.addBinding(DeviceType::MouseButton, 0, SDL_BUTTON_MIDDLE, PositiveStep);
         devices.mouseButtons = SDL_BUTTON(SDL_BUTTON_MIDDLE);
       },
       false, 0, 1 / 30.0f},
  };
  const std::vector<InputBinding> throttleBindings = controls.throttle.bindings;
  const std::vector<InputBinding> rollBindings = controls.roll.bindings;
  for (const Case& c : cases) {
    for (int steps : {1, 2, 3, World::kMaxStepsPerFrame}) {
      ship->setThrottle(0);
      ship->setSteering(0, 0, 0);
      c.input();
      runFrame(steps);
      const float moved = c.roll ? ship->steering().roll : ship->throttle();
      EXPECT_NEAR(moved, c.once + c.perStep * steps, 1e-5f) << c.what << " in a frame of " << steps << " steps";
      controls.throttle.bindings = throttleBindings;
      controls.roll.bindings = rollBindings;
      devices.keys.clear();
      devices.mouseButtons = 0;
    }
  }
}

TEST_F(PlayerFlightTest, WhatHappensOnceOnAnAxisRowCommandsOneStepHoweverManyStepsItsFrameRuns) {
  // On an axis row the input is the command itself, so the measure is the roll commanded over the frame's
  // steps: motion since the poll, or a click that is over by it, commands one step's worth however many steps
  // the frame runs; a held input commands every step.
  auto joystick = std::make_shared<testing::RecordedJoystick>();
  joystick->balls = {Vector2i()};
  joystick->axes = {0};
  devices.joysticks = {joystick};
  controls.setJoystickEnabled(true);
  ASSERT_TRUE(controls.hasOpenJoystick());
  struct Case {
    const char* what;
    InputBinding binding;
    std::function<void()> input;
    bool once;
  };
  const Case cases[] = {
      {"trackball motion",
       {DeviceType::Trackball, 0, 0, PositiveAxis},
       [&] { joystick->balls = {Vector2i(400, 0)}; },
       true},
      {"mouse motion",
       {DeviceType::MouseAxis, 0, 0, PositiveAxis},
       [&] {
         devices.mouseMotion = {80, 0};
       },
       true},
      {"a click that is over by the poll",
       {DeviceType::MouseButton, 0, SDL_BUTTON_MIDDLE, PositiveAxis},
       [&] { click(SDL_BUTTON_MIDDLE); },
       true},
      {"a held joystick axis",
       {DeviceType::JoystickAxis, 0, 0, PositiveAxis},
       [&] { joystick->axes = {16384}; },
       false},
  };
  float commanded = 0;
  flight.setStepListener([&](float) { commanded += ship->steering().roll; });
  for (const Case& c : cases) {
    controls.roll.bindings = {c.binding};
    float oneStep = 0;
    for (int steps : {1, 2, 3, World::kMaxStepsPerFrame}) {
      ship->setSteering(0, 0, 0);
      c.input();
      commanded = 0;
      runFrame(steps);
      if (steps == 1) oneStep = commanded;
      EXPECT_GT(oneStep, 0.01f) << c.what;
      EXPECT_NEAR(commanded, c.once ? oneStep : oneStep * static_cast<float>(steps), 1e-5f)
          << c.what << " in a frame of " << steps << " steps";
      joystick->axes = {0};
      runFrame(1);
    }
  }
  flight.setStepListener({});
}

TEST_F(PlayerFlightTest, AClickOnFireThatIsOverByThePollFiresInOneStepOfItsFrame) {
  const auto& gun = static_cast<const FiringStepsGun&>(*ship->weapons().back());
  ASSERT_FALSE(gun.isSecondary());
  controls.fire.bindings = {{DeviceType::MouseButton, 0, SDL_BUTTON_LEFT, PositiveAxis}};
  struct Case {
    const char* what;
    std::function<void()> input;
    bool once;
  };
  const Case cases[] = {
      {"a click that is over by the poll", [&] { click(SDL_BUTTON_LEFT); }, true},
      {"a held button", [&] { devices.mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT); }, false},
  };
  for (const Case& c : cases) {
    for (int steps : {1, 2, 3, World::kMaxStepsPerFrame}) {
      const int before = gun.shots;
      c.input();
      runFrame(steps);
      EXPECT_EQ(gun.shots - before, c.once ? 1 : steps) << c.what << " in a frame of " << steps << " steps";
      devices.mouseButtons = 0;
      runFrame(1);
    }
  }
}

TEST_F(PlayerFlightTest, MouseFlightSteersThePlayersShipWhereItPushesHarder) {
  settings.setDefaults();
  windowSize = {800, 600};
  flight.camera.setTarget(ship);
  services.playerShip = ship;
  struct Case {
    const char* what;
    Vector2i mouse;
    int32_t key;
    bool invert;
    float yaw, pitch;
  };
  // Full deflection from 0.9 of half the height (270 pixels) on; the null zone is 3 pixels.
  const Case cases[] = {
      {"right of the centre", {400 + 270, 300}, 0, false, 1, 0},
      {"below the centre pitches down", {400, 300 + 400}, 0, false, 0, -1},
      {"inverted", {400, 300 + 400}, 0, true, 0, 1},
      {"inside the null zone", {402, 301}, 0, false, 0, 0},
      {"a key pushing harder wins", {400 + 30, 300}, SDLK_LEFT, false, -1, 0},
  };
  for (const Case& c : cases) {
    devices.mouseAt = c.mouse;
    devices.keys.clear();
    if (c.key) devices.keys.insert(c.key);
    controls.invert = c.invert;
    runSteps(1);
    EXPECT_NEAR(controls.yaw.value, c.yaw, 1e-4) << c.what;
    EXPECT_NEAR(controls.pitch.value, c.pitch, 1e-4) << c.what;
    EXPECT_TRUE(controls.yaw.hasAxisInput()) << c.what;
  }
  // The pointer stays where it is: it steers every step of a slow frame.
  devices.mouseAt = {400 + 270, 300};
  devices.keys.clear();
  controls.invert = false;
  float yawCommanded = 0;
  flight.setStepListener([&](float) { yawCommanded += ship->steering().yaw; });
  runFrame(3);
  flight.setStepListener({});
  EXPECT_NEAR(yawCommanded, 3, 1e-4);
  controls.mouseFlight = false;
  devices.mouseAt = {800, 300};
  devices.keys.clear();
  runSteps(1);
  EXPECT_EQ(controls.yaw.value, 0);
  EXPECT_NEAR(ship->steering().yaw, 0, 1e-6);
  flight.camera.setTarget(nullptr);
}

}  // namespace
}  // namespace karvossa

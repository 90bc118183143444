#include "core/input_bindings.h"

#include <gtest/gtest.h>

#include "tests/support/recorded_input_devices.h"

namespace karvossa {
namespace {

using testing::RecordedInputDevices;
using testing::RecordedJoystick;

constexpr float kStep = 1.0f / 30;

class InputBindingsTest : public ::testing::Test {
 protected:
  InputBindingsTest() { bindings_.setInputDevices(devices_); }

  // An action with one binding.
  InputAction& bind(DeviceType device, uint8_t subIndex, int32_t index, uint8_t usage) {
    InputAction& action = bindings_.findOrCreateAction("Test");
    action.addBinding(device, subIndex, index, usage);
    return action;
  }
  std::shared_ptr<RecordedJoystick> plugJoystick() {
    auto joystick = std::make_shared<RecordedJoystick>();
    joystick->axes = {0, 0, 0};
    joystick->balls = {Vector2i()};
    joystick->hats = {SDL_HAT_CENTERED};
    joystick->buttons = std::vector<bool>(8, false);
    devices_.joysticks.push_back(joystick);
    return joystick;
  }
  void openJoystick() {
    bindings_.setJoystickEnabled(true);
    ASSERT_TRUE(bindings_.hasOpenJoystick());
  }

  RecordedInputDevices devices_;
  InputBindings bindings_;
};

TEST_F(InputBindingsTest, HeldKeyIsPressedOnceThenHeldThenReleased) {
  InputAction& action = bind(DeviceType::Key, 0, SDLK_a, PositiveAxis);
  devices_.keys = {SDLK_a};
  bindings_.update(kStep);
  EXPECT_EQ(action.state, Active | AxisInput | WasInactive);
  EXPECT_FLOAT_EQ(action.value, 1);
  bindings_.update(kStep);
  EXPECT_EQ(action.state, Active | AxisInput);
  devices_.keys.clear();
  bindings_.update(kStep);
  EXPECT_EQ(action.state, AxisInput);  // it was active in the update before
  EXPECT_FLOAT_EQ(action.value, 0);
  bindings_.update(kStep);
  EXPECT_EQ(action.state, AxisInput | WasInactive);
}

// The main loop retypes a second press within the double-click limits as SDL_USEREVENT: still a press.
TEST_F(InputBindingsTest, MouseClickBetweenUpdatesCountsOnceAsDown) {
  struct Case {
    const char* what;
    uint8_t type;
    uint8_t button;
    uint8_t usage;
    bool pressed;  // a step usage moves the value and leaves the action inactive
    float delta;
  };
  const Case cases[] = {
      {"a press", SDL_MOUSEBUTTONDOWN, 1, PositiveAxis, true, 0},
      {"a press retyped as a double click", SDL_USEREVENT, 1, PositiveAxis, true, 0},
      {"a release", SDL_MOUSEBUTTONUP, 1, PositiveAxis, false, 0},
      {"a quick second wheel notch steps the throttle", SDL_USEREVENT, 4, PositiveStep, false, 8 * kStep},
  };
  for (const Case& c : cases) {
    InputBindings bindings;
    bindings.setInputDevices(devices_);
    InputAction& action = bindings.findOrCreateAction("Test");
    action.addBinding(DeviceType::MouseButton, 0, c.button, c.usage);
    SDL_Event press{};
    press.type = c.type;
    press.button.button = c.button;
    bindings.recordMouseClick(press);
    bindings.update(kStep);
    EXPECT_EQ(action.wasJustPressed(), c.pressed) << c.what;
    EXPECT_NEAR(action.delta, c.delta, 1e-6) << c.what;
    bindings.update(kStep);
    EXPECT_FALSE(action.isHeld()) << c.what;
  }
}

// What the mouse did in a menu or before the player had the controls: the clicks, the motion and a button still
// held from the press on Continue.
TEST_F(InputBindingsTest, MouseInputFromBeforeTheControlsPassCountsForNothingInTheFlight) {
  struct Case {
    const char* what;
    InputBinding binding;
    uint32_t clickedButton;
    uint32_t heldButtons;
    Vector2i motion;
  };
  const Case cases[] = {
      {"a left click", {DeviceType::MouseButton, 0, 1, PositiveAxis}, 1, 0, {}},
      {"a right click", {DeviceType::MouseButton, 0, 3, PositiveAxis}, 3, 0, {}},
      {"a wheel notch", {DeviceType::MouseButton, 0, 4, PositiveStep}, 4, 0, {}},
      {"the left button still held", {DeviceType::MouseButton, 0, 1, PositiveAxis}, 1, 1, {}},
      {"the motion gathered", {DeviceType::MouseAxis, 0, 0, PositiveStep}, 0, 0, {200, 0}},
  };
  for (const Case& c : cases) {
    InputBindings bindings;
    bindings.setInputDevices(devices_);
    InputAction& action = bindings.findOrCreateAction("Test");
    action.bindings = {c.binding};
    devices_.mouseButtons = c.heldButtons;
    devices_.mouseMotion = c.motion;
    if (c.clickedButton != 0) {
      SDL_Event press{};
      press.type = SDL_MOUSEBUTTONDOWN;
      press.button.button = static_cast<Uint8>(c.clickedButton);
      bindings.recordMouseClick(press);
    }
    bindings.dropMouseInputSoFar();
    bindings.update(kStep);
    EXPECT_FALSE(action.isHeld()) << c.what;
    EXPECT_EQ(action.value, 0) << c.what;
    EXPECT_EQ(action.delta, 0) << c.what;
    bindings.update(kStep);
    EXPECT_FALSE(action.isHeld()) << c.what << ", in the next update";
  }
}

TEST_F(InputBindingsTest, AButtonHeldWhenTheControlsPassCountsAgainFromItsNextPress) {
  InputAction& fire = bind(DeviceType::MouseButton, 0, 1, PositiveAxis);
  devices_.mouseButtons = 1;
  bindings_.dropMouseInputSoFar();
  bindings_.update(kStep);
  EXPECT_FALSE(fire.isHeld());
  devices_.mouseButtons = 0;
  bindings_.update(kStep);
  devices_.mouseButtons = 1;
  bindings_.update(kStep);
  EXPECT_TRUE(fire.wasJustPressed());
  // Released and pressed again between two updates.
  bindings_.dropMouseInputSoFar();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = 1;
  bindings_.recordMouseClick(press);
  bindings_.update(kStep);
  EXPECT_TRUE(fire.isHeld());
  bindings_.update(kStep);
  EXPECT_TRUE(fire.isHeld()) << "held on since that press";
}

TEST_F(InputBindingsTest, RawInputsByDeviceAndUsage) {
  struct Case {
    const char* what;
    InputBinding binding;
    float value;
    float delta;
  };
  const Case cases[] = {
      {"key step adds dt", {DeviceType::Key, 0, SDLK_w, PositiveStep}, 0, kStep},
      {"key negative step", {DeviceType::Key, 0, SDLK_w, NegativeStep}, 0, -kStep},
      {"key outside the table", {DeviceType::Key, 0, 100000, PositiveAxis}, 0, 0},
      {"wheel click is a step of 8 dt", {DeviceType::MouseButton, 0, 4, PositiveStep}, 0, 8 * kStep},
      {"wheel as an axis is 1", {DeviceType::MouseButton, 0, 4, PositiveAxis}, 1, 0},
      {"button 9 cannot be on", {DeviceType::MouseButton, 0, 9, PositiveAxis}, 0, 0},
      {"mouse x over window width", {DeviceType::MouseAxis, 0, 0, PositiveAxis}, 40.0f / 800, 0},
      {"mouse y step is not scaled by dt", {DeviceType::MouseAxis, 1, 0, NegativeStep}, 0, 20.0f / 800},
  };
  for (const Case& c : cases) {
    InputBindings bindings;
    bindings.setInputDevices(devices_);
    devices_.keys = {SDLK_w};
    devices_.mouseButtons = 1u << 3;  // wheel up
    devices_.mouseMotion = {40, -20};
    InputAction& action = bindings.findOrCreateAction("Test");
    action.bindings = {c.binding};
    bindings.update(kStep);
    EXPECT_NEAR(action.value, c.value, 1e-6) << c.what;
    EXPECT_NEAR(action.delta, c.delta, 1e-6) << c.what;
  }
}

TEST_F(InputBindingsTest, JoystickAxisDeadZoneResponseAndInvert) {
  auto joystick = plugJoystick();
  openJoystick();
  InputAction& horizontal = bindings_.findOrCreateAction("Horizontal");
  horizontal.addBinding(DeviceType::JoystickAxis, 0, 0, PositiveAxis);
  InputAction& vertical = bindings_.findOrCreateAction("Vertical");
  vertical.addBinding(DeviceType::JoystickAxis, 1, 0, PositiveAxis);
  struct Case {
    int16_t position;
    float horizontal;
  };
  for (const Case& c : {Case{1311, 0}, Case{32767, 1}, Case{-32767, -1}, Case{16384, 0.3262f}}) {
    joystick->axes = {c.position, c.position, 0};
    bindings_.invert = false;
    bindings_.update(kStep);
    EXPECT_NEAR(horizontal.value, c.horizontal, 1e-3) << c.position;
    EXPECT_NEAR(vertical.value, -c.horizontal, 1e-3) << c.position;
    bindings_.invert = true;
    bindings_.update(kStep);
    EXPECT_NEAR(vertical.value, c.horizontal, 1e-3) << c.position;
  }
}

TEST_F(InputBindingsTest, HatsBallsAndButtonsOfAnOpenJoystick) {
  auto joystick = plugJoystick();
  openJoystick();
  joystick->hats = {SDL_HAT_RIGHTUP};
  joystick->buttons[3] = true;
  joystick->balls = {Vector2i(80, 0)};
  struct Case {
    InputBinding binding;
    float value;
    float delta;
  };
  const Case cases[] = {
      {{DeviceType::JoystickHat, 1, 0, PositiveAxis}, 1, 0},   // up, diagonal included
      {{DeviceType::JoystickHat, 4, 0, PositiveAxis}, 0, 0},   // down
      {{DeviceType::JoystickHat, 10, 0, PositiveAxis}, 1, 0},  // horizontal axis: right
      {{DeviceType::JoystickHat, 5, 0, NegativeAxis}, -1, 0},  // vertical axis: up, negated
      {{DeviceType::JoystickButton, 0, 3, PositiveAxis}, 1, 0},
      {{DeviceType::Trackball, 0, 0, PositiveStep}, 0, 0.1f},  // raw: 80 / 800, not scaled by dt
  };
  for (const Case& c : cases) {
    InputAction& action = bindings_.findOrCreateAction("Test");
    action.bindings = {c.binding};
    joystick->balls = {Vector2i(80, 0)};
    bindings_.update(kStep);
    EXPECT_NEAR(action.value, c.value, 1e-6) << c.binding.describe();
    EXPECT_NEAR(action.delta, c.delta, 1e-6) << c.binding.describe();
  }
}

TEST_F(InputBindingsTest, AbsentJoystickInputsArePassedOver) {
  auto joystick = plugJoystick();
  InputAction& action = bind(DeviceType::JoystickButton, 0, 12, PositiveAxis);
  action.addBinding(DeviceType::Key, 0, SDLK_a, PositiveAxis);
  joystick->buttons = std::vector<bool>(8, true);
  bindings_.update(kStep);
  EXPECT_EQ(action.state, AxisInput | WasInactive);  // only the key was evaluated
  openJoystick();
  bindings_.update(kStep);
  EXPECT_FLOAT_EQ(action.value, 0);  // button 12 of 8 is passed over
  action.bindings = {{DeviceType::JoystickButton, 0, 12, PositiveAxis}};
  bindings_.update(kStep);
  EXPECT_EQ(action.state, WasInactive);
}

TEST_F(InputBindingsTest, OppositeKeysCancelAndOnlyTheLargerOfTwoAnalogInputsCounts) {
  InputAction& action = bind(DeviceType::Key, 0, SDLK_q, NegativeAxis);
  action.addBinding(DeviceType::Key, 0, SDLK_e, PositiveAxis);
  devices_.keys = {SDLK_q, SDLK_e};
  bindings_.update(kStep);
  EXPECT_FLOAT_EQ(action.value, 0);
  EXPECT_FALSE(action.isHeld());

  action.bindings = {{DeviceType::MouseAxis, 0, 0, PositiveAxis}, {DeviceType::MouseAxis, 1, 0, PositiveAxis}};
  devices_.mouseMotion = {400, 200};
  bindings_.update(kStep);
  EXPECT_FLOAT_EQ(action.value, 0.5f);
}

TEST_F(InputBindingsTest, JoystickChoiceFallsBackToTheFirstOrDisables) {
  bindings_.setJoystickEnabled(true);
  EXPECT_FALSE(bindings_.joystickEnabled());  // none present

  plugJoystick();
  plugJoystick();
  bindings_.setJoystickEnabled(true);
  bindings_.selectJoystick(1);
  EXPECT_EQ(bindings_.joystickIndex(), 1);
  bindings_.selectJoystick(5);
  EXPECT_EQ(bindings_.joystickIndex(), 0);
  EXPECT_TRUE(bindings_.hasOpenJoystick());
  EXPECT_EQ(devices_.opened, (std::vector<int>{0, 1, 0}));

  bindings_.setJoystickEnabled(false);
  bindings_.selectJoystick(1);
  EXPECT_FALSE(bindings_.hasOpenJoystick());
  EXPECT_EQ(bindings_.joystickIndex(), 0);
}

TEST_F(InputBindingsTest, FindRemoveAndDescribe) {
  InputAction& fire = bindings_.findOrCreateAction("Fire");
  EXPECT_EQ(&bindings_.findOrCreateAction("fire"), &fire);
  fire.addBinding(DeviceType::Key, 0, SDLK_SPACE, PositiveAxis);
  fire.addBinding(DeviceType::JoystickAxis, 2, 0, PositiveAxis);
  fire.addBinding(DeviceType::MouseAxis, 1, 0, NegativeAxis);
  fire.addBinding(DeviceType::MouseButton, 0, 7, PositiveStep);
  EXPECT_EQ(fire.describeBindings(PositiveAxis | NegativeAxis, true), "joystick 2, mouse y");
  EXPECT_EQ(fire.describeBindings(PositiveAxis | NegativeAxis, false), "space");
  EXPECT_EQ(fire.describeBindings(PositiveStep, false), "mouse 5");
  EXPECT_EQ(fire.describeBindings(NegativeStep, false), "none");

  bindings_.removeBinding(DeviceType::JoystickAxis, 2, 0);
  EXPECT_EQ(fire.bindings.size(), 3u);
  bindings_.clearBindings();
  EXPECT_TRUE(fire.bindings.empty());
  EXPECT_EQ(bindings_.actions().size(), 1u);
}

TEST(InputBindingTextTest, DescriptionsOfEachDevice) {
  const std::pair<InputBinding, const char*> cases[] = {
      {{DeviceType::Key, 0, SDLK_KP0, PositiveAxis}, "keypad 0"},
      {{DeviceType::Key, 0, SDLK_KP_ENTER, PositiveAxis}, "keypad enter"},
      {{DeviceType::Key, 0, SDLK_t, PositiveAxis}, "t"},
      {{DeviceType::MouseAxis, 0, 0, PositiveAxis}, "mouse x"},
      {{DeviceType::MouseButton, 0, 3, PositiveAxis}, "right mouse"},
      {{DeviceType::MouseButton, 0, 5, PositiveAxis}, "wheel down"},
      {{DeviceType::MouseButton, 0, INT32_MIN, PositiveAxis}, "mouse -2147483650"},
      {{DeviceType::JoystickAxis, 1, 0, PositiveAxis}, "joystick y"},
      {{DeviceType::Trackball, 1, 2, PositiveAxis}, "ball 2 y"},
      {{DeviceType::JoystickHat, 8, 1, PositiveAxis}, "hat 1 left"},
      {{DeviceType::JoystickHat, 10, 0, PositiveAxis}, "hat 0 x"},
      {{DeviceType::JoystickButton, 0, 4, PositiveAxis}, "button 4"},
  };
  for (const auto& [binding, text] : cases) EXPECT_EQ(binding.describe(), text);
  EXPECT_TRUE((InputBinding{DeviceType::JoystickHat, 5, 0, PositiveAxis}.isAnalog()));
  EXPECT_FALSE((InputBinding{DeviceType::JoystickHat, 4, 0, PositiveAxis}.isAnalog()));
}

}  // namespace
}  // namespace karvossa

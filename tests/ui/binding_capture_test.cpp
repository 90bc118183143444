// Capturing a new binding on the control-binding screen: which events a row takes, what a taken input does to
// the controls, and what ends a capture.
#include "ui/binding_capture.h"

#include <gtest/gtest.h>

#include <memory>

#include "campaign/profile.h"
#include "tests/support/recorded_input_devices.h"
#include "tests/ui/screen_fixtures.h"
#include "tests/ui/widget_events.h"
#include "ui/menus.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

// Indices into bindingRows. Rows 8 and 10 both bind the yaw control: row 8 takes keys and buttons
// as NegativeAxis, row 10 takes a whole axis or ball as PositiveAxis. That is why the
// parameterised tests can look at controls().yaw for either.
constexpr int kFireRow = 0;
constexpr int kYawLeftRow = 8;
constexpr int kYawAxisRow = 10;

SDL_Event keyEvent(SDLKey sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event mouseEvent(uint8_t button) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = button;
  return e;
}

SDL_Event axisEvent(uint8_t which, uint8_t axis, int16_t value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = which;
  e.jaxis.axis = axis;
  e.jaxis.value = value;
  return e;
}

// With hat 1 rather than 0, the index 1 expected in the hat cases proves that the number was
// carried over from the event.
SDL_Event hatEvent(uint8_t value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.hat = 1;
  e.jhat.value = value;
  return e;
}

SDL_Event ballEvent(int16_t x, int16_t y) {
  SDL_Event e{};
  e.type = SDL_JOYBALLMOTION;
  e.jball.ball = 0;
  e.jball.xrel = x;
  e.jball.yrel = y;
  return e;
}

SDL_Event joystickButtonEvent(uint8_t button) {
  SDL_Event e{};
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.button = button;
  return e;
}

class BindingCaptureTest : public ::testing::Test {
 protected:
  // Axis 0 already lies at 20000 when a capture starts and axis 1 at 0, so the axis cases can tell
  // travel from the starting position apart from the raw value. The controls belong to the global
  // profile, so old bindings are cleared before fire gets the space bar and special gets E: the
  // one binding each from which the tests count.
  void SetUp() override {
    testing::useStandInFonts();
    joystick->axes = {20000, 0};
    devices.joysticks = {joystick};
    controls().setInputDevices(devices);
    setBindingCaptureDevices(devices);
    controls().clearBindings();
    controls().fire.addBinding(DeviceType::Key, 0, SDLK_SPACE, PositiveAxis);
    controls().special.addBinding(DeviceType::Key, 0, SDLK_e, PositiveAxis);
    layoutControlSettings();
  }
  // Puts the global state back. A capture still running, as after each ignored input, is ended
  // with Escape, and the SDL devices are reinstated before the fixture's own devices are
  // destroyed.
  void TearDown() override {
    if (isCapturingBinding()) onBindingCaptureEvent(keyEvent(SDLK_ESCAPE));
    controls().setJoystickEnabled(false);
    controls().setInputDevices(sdlInputDevices());
    setBindingCaptureDevices(sdlInputDevices());
  }

  static Controls& controls() { return profile.controls(); }
  // Enter on the row starts its capture, as the player does.
  static void startOn(int row) { bindingRows[row].onKey(testing::enterKey()); }
  void enableJoystick() { controls().setJoystickEnabled(true); }

  testing::RecordingMenus menus;
  testing::ScreenProfile screenProfile;
  std::shared_ptr<testing::RecordedJoystick> joystick = std::make_shared<testing::RecordedJoystick>();
  testing::RecordedInputDevices devices;
};

TEST_F(BindingCaptureTest, NotCapturingLeavesEveryEventToTheMenus) {
  EXPECT_FALSE(isCapturingBinding());
  EXPECT_FALSE(onBindingCaptureEvent(keyEvent(SDLK_x)));
}

// The space bar from SetUp keeps index 0, so the new key is expected at index 1: a capture adds to
// the row's bindings while there is room.
TEST_F(BindingCaptureTest, AKeyBecomesTheRowsBinding) {
  startOn(kFireRow);
  ASSERT_TRUE(isCapturingBinding());
  EXPECT_TRUE(onBindingCaptureEvent(keyEvent(SDLK_x)));
  EXPECT_FALSE(isCapturingBinding());
  ASSERT_EQ(controls().fire.bindings.size(), 2u);
  const InputBinding& added = controls().fire.bindings[1];
  EXPECT_EQ(added.device, DeviceType::Key);
  EXPECT_EQ(added.index, SDLK_x);
  EXPECT_EQ(added.usage, PositiveAxis);
  EXPECT_EQ(bindingRows[kFireRow].bindingText(), controls().fire.describeBindings(PositiveAxis, false));
}

// Row 1 shows special's bindings. Its text has to change to "none" although the capture ran on row
// 0, so taking a key refreshes the row that lost it as well.
TEST_F(BindingCaptureTest, AKeyAlreadyBoundMovesToTheRow) {
  startOn(kFireRow);
  onBindingCaptureEvent(keyEvent(SDLK_e));
  EXPECT_TRUE(controls().special.bindings.empty()) << "Special loses the key";
  ASSERT_EQ(controls().fire.bindings.size(), 2u);
  EXPECT_EQ(controls().fire.bindings[1].index, SDLK_e);
  EXPECT_EQ(bindingRows[1].bindingText(), "none");
}

// Space, A, B and C make four inputs for a list that holds three, so space drops out and A moves
// to index 0. Each key needs a capture of its own, because a taken input ends the one that is
// running.
TEST_F(BindingCaptureTest, AFourthInputReplacesTheOldest) {
  for (SDLKey key : {SDLK_a, SDLK_b, SDLK_c}) {
    startOn(kFireRow);
    onBindingCaptureEvent(keyEvent(key));
  }
  ASSERT_EQ(controls().fire.bindings.size(), 3u);
  EXPECT_EQ(controls().fire.bindings[0].index, SDLK_a);
  EXPECT_EQ(controls().fire.bindings[2].index, SDLK_c);
}

TEST_F(BindingCaptureTest, EscapeEndsTheCaptureWithNothingChanged) {
  startOn(kFireRow);
  EXPECT_TRUE(onBindingCaptureEvent(keyEvent(SDLK_ESCAPE)));
  EXPECT_FALSE(isCapturingBinding());
  ASSERT_EQ(controls().fire.bindings.size(), 1u);
  EXPECT_EQ(bindingRows[kFireRow].bindingText(), controls().fire.describeBindings(PositiveAxis, false))
      << "the row shows its bindings again";
}

// Moves the menus' clock on by 3600 and then sends a mouse motion, which is consumed but not
// bound. The capture must still be running afterwards, with both controls as SetUp left them.
TEST_F(BindingCaptureTest, WaitingForeverBindsNothing) {
  startOn(kFireRow);
  menus.now += 3600;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_TRUE(onBindingCaptureEvent(motion));
  EXPECT_TRUE(isCapturingBinding()) << "a capture has no time limit";
  EXPECT_EQ(controls().fire.bindings.size(), 1u);
  EXPECT_EQ(controls().special.bindings.size(), 1u);
}

struct IgnoredCase {
  const char* name;
  int row;
  // Whether the joystick is switched on before the capture starts; off, its events must be ignored
  // even on a row that would take them.
  bool joystick;
  SDL_Event event;
};

class IgnoredInputTest : public BindingCaptureTest, public ::testing::WithParamInterface<IgnoredCase> {};

// After SetUp yaw has no binding and fire has only the space bar, so the two counts catch an input
// wrongly bound to either row's control.
TEST_P(IgnoredInputTest, LeavesTheCaptureRunning) {
  const IgnoredCase& c = GetParam();
  if (c.joystick) enableJoystick();
  startOn(c.row);
  EXPECT_TRUE(onBindingCaptureEvent(c.event)) << "consumed all the same";
  EXPECT_TRUE(isCapturingBinding());
  EXPECT_EQ(controls().yaw.bindings.size(), 0u);
  EXPECT_EQ(controls().fire.bindings.size(), 1u);
}

// Each case fails one condition only. Axis 0 going from 20000 to 30000 travels 10000, which is too
// little, though its raw value is far larger than the -11000 accepted from axis 1 in the taken
// cases. The value 32000 on axis 1 is ample travel, so those cases are refused for the kind of
// row, the disabled joystick or the joystick number.
INSTANTIATE_TEST_SUITE_P(
    Rows, IgnoredInputTest,
    ::testing::Values(IgnoredCase{"KeyOnAnAxisRow", kYawAxisRow, true, keyEvent(SDLK_x)},
                      IgnoredCase{"MouseOnAnAxisRow", kYawAxisRow, true, mouseEvent(SDL_BUTTON_LEFT)},
                      IgnoredCase{"AxisOnAKeyRow", kYawLeftRow, true, axisEvent(0, 1, 32000)},
                      IgnoredCase{"AxisOfAJoystickOff", kYawAxisRow, false, axisEvent(0, 1, 32000)},
                      IgnoredCase{"AxisOfAnotherJoystick", kYawAxisRow, true, axisEvent(1, 1, 32000)},
                      IgnoredCase{"AxisNearItsRest", kYawAxisRow, true, axisEvent(0, 0, 30000)},
                      IgnoredCase{"SmallBallMotion", kYawAxisRow, true, ballEvent(10, -10)},
                      IgnoredCase{"CentredHat", kYawLeftRow, true, hatEvent(SDL_HAT_CENTERED)},
                      IgnoredCase{"ButtonOfAJoystickOff", kYawLeftRow, false, joystickButtonEvent(3)}),
    [](const ::testing::TestParamInfo<IgnoredCase>& info) { return info.param.name; });

struct TakenCase {
  const char* name;
  int row;
  SDL_Event event;
  // Written as device, subIndex, index, usage. For an axis subIndex is the axis number, for a ball
  // 0 is X and 1 is Y, and for a hat it is the direction bit with the hat number in index. Keys
  // and buttons leave it 0 and put their code in index.
  InputBinding binding;
};

class TakenInputTest : public BindingCaptureTest, public ::testing::WithParamInterface<TakenCase> {};

// The joystick is on for every case, including keys and the mouse. Yaw starts empty, so exactly
// one binding means that the event was taken once, and bindings[0] is the captured one.
TEST_P(TakenInputTest, BindsTheRowsAction) {
  const TakenCase& c = GetParam();
  enableJoystick();
  startOn(c.row);
  EXPECT_TRUE(onBindingCaptureEvent(c.event));
  EXPECT_FALSE(isCapturingBinding());
  ASSERT_EQ(controls().yaw.bindings.size(), 1u);
  const InputBinding& b = controls().yaw.bindings[0];
  EXPECT_EQ(b.device, c.binding.device);
  EXPECT_EQ(b.subIndex, c.binding.subIndex);
  EXPECT_EQ(b.index, c.binding.index);
  EXPECT_EQ(b.usage, c.binding.usage);
}

// Axis 0 going from 20000 to -1000 travels 21000 and is taken although it ends near zero; axis 1
// travels 11000 from its centre. The ball's X is compared with its sign: -20 is not larger than 5,
// so Y is bound, while 20 is, so X is. SDL_HAT_LEFTUP holds two direction bits, of which the
// horizontal one is kept.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TakenInputTest,
    ::testing::Values(
        TakenCase{"MouseButton", kYawLeftRow, mouseEvent(3), {DeviceType::MouseButton, 0, 3, NegativeAxis}},
        // The keys of the view, the next track and the screenshot too: flight reads its controls' keys itself.
        TakenCase{"ViewKey", kYawLeftRow, keyEvent(SDLK_F1), {DeviceType::Key, 0, SDLK_F1, NegativeAxis}},
        TakenCase{"TrackKey", kYawLeftRow, keyEvent(SDLK_F4), {DeviceType::Key, 0, SDLK_F4, NegativeAxis}},
        TakenCase{"ScreenshotKey", kYawLeftRow, keyEvent(SDLK_F8), {DeviceType::Key, 0, SDLK_F8, NegativeAxis}},
        TakenCase{
            "AxisFarFromItsRest", kYawAxisRow, axisEvent(0, 0, -1000), {DeviceType::JoystickAxis, 0, 0, PositiveAxis}},
        TakenCase{
            "AxisFromCentre", kYawAxisRow, axisEvent(0, 1, -11000), {DeviceType::JoystickAxis, 1, 0, PositiveAxis}},
        TakenCase{
            "BallTakesYUnlessXIsLarger", kYawAxisRow, ballEvent(-20, 5), {DeviceType::Trackball, 1, 0, PositiveAxis}},
        TakenCase{"BallTakesXWhenLarger", kYawAxisRow, ballEvent(20, 5), {DeviceType::Trackball, 0, 0, PositiveAxis}},
        TakenCase{"HatHorizontalFirst",
                  kYawLeftRow,
                  hatEvent(SDL_HAT_LEFTUP),
                  {DeviceType::JoystickHat, SDL_HAT_LEFT, 1, NegativeAxis}},
        TakenCase{
            "HatDown", kYawLeftRow, hatEvent(SDL_HAT_DOWN), {DeviceType::JoystickHat, SDL_HAT_DOWN, 1, NegativeAxis}},
        TakenCase{
            "JoystickButton", kYawLeftRow, joystickButtonEvent(4), {DeviceType::JoystickButton, 0, 4, NegativeAxis}}),
    [](const ::testing::TestParamInfo<TakenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace karvossa

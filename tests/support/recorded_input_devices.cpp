/*
 * Hands a test's recorded device state to code that reads input through the InputDevices and
 * Joystick interfaces. An opened handle shares its RecordedJoystick with the test, so later
 * changes show through it. Relative motion, from the mouse or a ball, is swapped for zero as it is
 * read, so a second read without new motion gives nothing.
 */
#include "tests/support/recorded_input_devices.h"

#include <utility>

namespace karvossa::testing {
namespace {

class RecordedJoystickHandle : public Joystick {
 public:
  explicit RecordedJoystickHandle(std::shared_ptr<RecordedJoystick> state) : state_(std::move(state)) {}

  int axisCount() const override { return static_cast<int>(state_->axes.size()); }
  int ballCount() const override { return static_cast<int>(state_->balls.size()); }
  int hatCount() const override { return static_cast<int>(state_->hats.size()); }
  int buttonCount() const override { return static_cast<int>(state_->buttons.size()); }
  int16_t axis(int index) const override { return state_->axes.at(index); }
  Vector2i takeBallMotion(int index) override { return std::exchange(state_->balls.at(index), Vector2i()); }
  uint8_t hat(int index) const override { return state_->hats.at(index); }
  bool button(int index) const override { return state_->buttons.at(index); }

 private:
  std::shared_ptr<RecordedJoystick> state_;
};

}  // namespace

MouseState RecordedInputDevices::readMouse() {
  MouseState state;
  state.motion = std::exchange(mouseMotion, Vector2i());
  state.buttons = mouseButtons;
  return state;
}

std::unique_ptr<Joystick> RecordedInputDevices::openJoystick(int index) {
  // Logged before at() checks the index, so an attempt on a joystick that does not exist, which
  // throws std::out_of_range, still shows in opened.
  opened.push_back(index);
  return std::make_unique<RecordedJoystickHandle>(joysticks.at(index));
}

}  // namespace karvossa::testing

// Input devices whose state a test sets: held keys, mouse motion and buttons, and joysticks with given axes,
// balls, hats and buttons.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/input_devices.h"

namespace karvossa::testing {

struct RecordedJoystick {
  std::vector<int16_t> axes;
  std::vector<Vector2i> balls;  // motion handed out once, then zero
  std::vector<uint8_t> hats;
  std::vector<bool> buttons;
};

class RecordedInputDevices : public InputDevices {
 public:
  bool keyDown(int32_t key) const override { return keys.count(key) != 0; }
  void readKeyboard() override {}
  MouseState readMouse() override;
  Vector2i mousePosition() const override { return mouseAt; }
  int windowWidth() const override { return width; }
  int joystickCount() const override { return static_cast<int>(joysticks.size()); }
  std::unique_ptr<Joystick> openJoystick(int index) override;

  std::set<int32_t> keys;
  Vector2i mouseMotion;  // handed out once, then zero
  uint32_t mouseButtons = 0;
  Vector2i mouseAt;
  int width = 800;
  // Shared with the opened handles, so a test can move an axis while the joystick is open.
  std::vector<std::shared_ptr<RecordedJoystick>> joysticks;
  std::vector<int> opened;
};

}  // namespace karvossa::testing

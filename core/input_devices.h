// The devices InputBindings polls: keyboard, mouse and joysticks. The SDL implementation is the default; tests
// hand in recorded states instead, since pushed SDL events do not change SDL's key state.
#pragma once

#include <cstdint>
#include <memory>

#include "base/vector.h"

namespace karvossa {

struct MouseState {
  Vector2i motion;       // relative motion since the previous read
  uint32_t buttons = 0;  // held buttons, bit n - 1 for button n
};

class Joystick {
 public:
  virtual ~Joystick() = default;
  virtual int axisCount() const = 0;
  virtual int ballCount() const = 0;
  virtual int hatCount() const = 0;
  virtual int buttonCount() const = 0;
  // -32768 to 32767.
  virtual int16_t axis(int index) const = 0;
  // Motion since the previous read of that ball.
  virtual Vector2i takeBallMotion(int index) = 0;
  // Bits up 1, right 2, down 4, left 8.
  virtual uint8_t hat(int index) const = 0;
  virtual bool button(int index) const = 0;
};

class InputDevices {
 public:
  virtual ~InputDevices() = default;
  // False for keys outside the keyboard's table.
  virtual bool keyDown(int32_t key) const = 0;
  // Reads the keyboard state once per update, before keyDown is asked.
  virtual void readKeyboard() = 0;
  virtual MouseState readMouse() = 0;
  // In window pixels.
  virtual Vector2i mousePosition() const = 0;
  // At least 1.
  virtual int windowWidth() const = 0;
  virtual int joystickCount() const = 0;
  // Null when the joystick does not open.
  virtual std::unique_ptr<Joystick> openJoystick(int index) = 0;
};

// SDL's keyboard, mouse and joysticks.
InputDevices& sdlInputDevices();

}  // namespace karvossa

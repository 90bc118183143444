// Named actions fed by keys, mouse, joystick and trackball inputs. The player's set is Controls.
#pragma once

#include <SDL.h>

namespace karvossa {

class InputBindings {
 public:
  virtual ~InputBindings() = default;

  void setJoystickEnabled(bool enabled) { joystickEnabled_ = enabled; }
  bool joystickEnabled() const { return joystickEnabled_; }
  // A mouse-button event seen by the main loop, for button bindings that count clicks.
  void recordMouseClick(const SDL_Event& event);
  // Polls the devices and recomputes every action; the World calls it once per frame that steps, with 1/30.
  void update(float frameTime);

 private:
  bool joystickEnabled_ = false;
};

}  // namespace karvossa

/*
 * Puts bindings into words and tells analog inputs from on/off ones. describeBindings filters an
 * action's list by usage and by isAnalog, then joins the texts from describe, which leaves keys
 * and mouse buttons to keyName and mouseButtonName. Numbers without a name of their own get a
 * numbered text instead of an error.
 */
#include "core/input_action.h"

#include <SDL.h>

namespace karvossa {

bool InputBinding::isAnalog() const {
  switch (device) {
    case DeviceType::MouseAxis:
    case DeviceType::JoystickAxis:
    case DeviceType::Trackball:
      return true;
    case DeviceType::JoystickHat:
      // Hat directions are bits: 5 is up with down (1 + 4) and 10 is right with left (2 + 8). Such
      // a pair acts as one signed axis, while a single direction is on or off.
      // InputBindings::rawInput treats the same two values as axes, so the two places must agree.
      return subIndex == 5 || subIndex == 10;
    default:
      return false;
  }
}

namespace {

// The text starts with a space because describe puts it straight after the hat number: hat 0 with
// direction 5 reads "hat 0 y".
std::string hatDirectionName(uint8_t direction) {
  switch (direction) {
    case 1:
      return " up";
    case 2:
      return " right";
    case 4:
      return " down";
    case 8:
      return " left";
    case 5:
      return " y";
    case 10:
      return " x";
    default:
      // Appended rather than " " + text: GCC 12 warns of an overlap inside that operator+ (-Wrestrict).
      return std::string(" ").append(std::to_string(direction));
  }
}

}  // namespace

std::string InputBinding::describe() const {
  const std::string number = std::to_string(index);
  switch (device) {
    case DeviceType::Key:
      return keyName(index);
    case DeviceType::MouseAxis:
      return subIndex == 0 ? "mouse x" : "mouse y";
    case DeviceType::MouseButton:
      return mouseButtonName(index);
    case DeviceType::JoystickAxis:
      // The axis number is in subIndex, not in index, just as rawInput reads it.
      if (subIndex == 0) return "joystick x";
      if (subIndex == 1) return "joystick y";
      return "joystick " + std::to_string(subIndex);
    case DeviceType::Trackball:
      return "ball " + number + (subIndex == 0 ? " x" : " y");
    case DeviceType::JoystickHat:
      return "hat " + number + hatDirectionName(subIndex);
    case DeviceType::JoystickButton:
      return "button " + number;
  }
  // Reached when device holds a value that is no enumerator, which its uint8_t base allows.
  return "device " + std::to_string(static_cast<int>(device)) + " input " + number;
}

std::string keyName(int32_t key) {
  static const char* const kKeypad[] = {"keypad 0", "keypad 1", "keypad 2", "keypad 3",     "keypad 4", "keypad 5",
                                        "keypad 6", "keypad 7", "keypad 8", "keypad 9",     "keypad .", "keypad /",
                                        "keypad *", "keypad -", "keypad +", "keypad enter", "keypad ="};
  // The table follows the order of SDL's keypad constants, so the distance from SDLK_KP0 is the
  // position in it.
  if (key >= SDLK_KP0 && key <= SDLK_KP_EQUALS) return kKeypad[key - SDLK_KP0];
  if (key < 0 || key >= SDLK_LAST) return "key " + std::to_string(key);
  return SDL_GetKeyName(static_cast<SDLKey>(key));
}

// Buttons 4 and 5 are the wheel, so the numbering of later buttons leaves them out: button 6 is
// "mouse 4".
std::string mouseButtonName(int32_t button) {
  switch (button) {
    case 1:
      return "left mouse";
    case 2:
      return "middle mouse";
    case 3:
      return "right mouse";
    case 4:
      return "wheel up";
    case 5:
      return "wheel down";
    default:
      // Widened: a damaged controls.dat may hold any index.
      return "mouse " + std::to_string(static_cast<int64_t>(button) - 2);
  }
}

void InputAction::addBinding(DeviceType device, uint8_t subIndex, int32_t index, uint8_t usage) {
  bindings.push_back({device, subIndex, index, usage});
}

std::string InputAction::describeBindings(uint8_t usageMask, bool analog) const {
  std::string text;
  for (const InputBinding& binding : bindings) {
    // The mask may combine usages: 5 takes both PositiveAxis (1) and PositiveStep (4).
    if ((binding.usage & usageMask) == 0 || binding.isAnalog() != analog) continue;
    if (!text.empty()) text += ", ";
    text += binding.describe();
  }
  return text.empty() ? "none" : text;
}

}  // namespace karvossa

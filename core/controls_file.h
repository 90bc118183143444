// What controls.dat holds, field by field in file order: the device settings, the actions with their bindings in
// order, and the mouse-flight byte last. InputBindings reads it (core/controls_file.cpp); the data kit writes it.
// The defaults are those of a new player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/input_action.h"

namespace karvossa {

struct ControlsFileAction {
  std::string name;
  std::vector<InputBinding> bindings;
};

struct ControlsFile {
  bool joystickEnabled = false;
  int32_t joystickIndex = 0;
  float deadZone = 0.05f;
  float response = 0.5f;
  bool invert = false;
  float mouseSensitivity = 1.0f;
  uint8_t storedFlag = 0;
  std::vector<ControlsFileAction> actions;
  bool mouseFlight = true;
};

}  // namespace karvossa

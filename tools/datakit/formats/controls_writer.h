// Writes the controls.dat format that InputBindings::load reads: device settings, the actions with their
// bindings in order, and the trailing mouse-flight byte.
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

std::vector<uint8_t> writeControlsFile(const ControlsFile& file);

}  // namespace karvossa

// What controls.dat holds, field by field in file order: the device settings, the actions with their bindings in
// order, and the mouse-flight byte last. InputBindings reads it (core/controls_file.cpp); the data kit writes it.
// The defaults are those of a new player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_action.h"

namespace karvossa {

// A file with every action bound to many inputs is a few kB; nothing the settings screens can make comes near this.
inline constexpr std::size_t kMaxControlsFileBytes = std::size_t{1} << 20;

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

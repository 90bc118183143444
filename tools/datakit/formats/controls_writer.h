// Writes the controls.dat format that InputBindings::load reads: device settings, the actions with their
// bindings in order, and the trailing mouse-flight byte.
#pragma once

#include <cstdint>
#include <vector>

#include "core/controls_file.h"

namespace karvossa {

std::vector<uint8_t> writeControlsFile(const ControlsFile& file);

}  // namespace karvossa

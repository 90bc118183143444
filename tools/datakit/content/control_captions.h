// The words a player reads for the controls, shared by the controls reference picture and the manual so both
// say the same: a caption per flight action of the default table, its bindings split into the positive and
// the negative direction, and the fixed keys that no table changes.
#pragma once

#include <string>
#include <vector>

#include "tools/datakit/formats/controls_writer.h"

namespace karvossa {

struct ControlLine {
  std::string caption;               // "Pitch up / down"
  std::vector<std::string> forward;  // inputs for the first direction (or the only one)
  std::vector<std::string> back;     // inputs for the opposite direction, empty for plain actions
};

// One line per action of the table, in the table's order.
std::vector<ControlLine> describeControls(const ControlsFile& controls);

struct FixedKey {
  const char* key;
  const char* effect;
};
const std::vector<FixedKey>& fixedKeys();

}  // namespace karvossa

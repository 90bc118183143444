/*
 * Turns the table of controls into lines of words by looking up a caption for each action and
 * sorting its bindings by direction. Nothing here depends on how the lines are shown.
 */
#include "tools/datakit/content/control_captions.h"

#include <cctype>
#include <map>

namespace karvossa {

namespace {

// Built on the first call and kept, so iterators from separate calls belong to the same map and
// can be compared.
const std::map<std::string, std::string>& actionCaptions() {
  static const std::map<std::string, std::string> captions = {
      {"Fire", "Fire weapons"},
      {"Special", "Fire special weapon"},
      {"Yaw", "Turn right / left"},
      {"Pitch", "Pitch up / down"},
      {"Roll", "Roll right / left"},
      {"Throttle", "Speed up / slow down"},
      {"Stop", "Full stop"},
      {"Boost", "Boost"},
      {"LookHoriz", "Look right / left"},
      {"LookVert", "Look up / down"},
      {"LookBehind", "Look behind"},
      {"LockTarget", "Lock the target ahead"},
  };
  return captions;
}

std::string capitalised(std::string text) {
  // toupper() is undefined for negative values, hence the cast through unsigned char.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::vector<ControlLine> describeControls(const ControlsFile& controls) {
  std::vector<ControlLine> lines;
  for (const ControlsFileAction& action : controls.actions) {
    const auto caption = actionCaptions().find(action.name);
    // An action without a caption appears under its own name instead of being dropped.
    ControlLine line{caption == actionCaptions().end() ? action.name : caption->second, {}, {}};
    for (const InputBinding& binding : action.bindings) {
      // Either flag marks the opposite direction; a binding with neither counts as forward.
      const bool opposite = (binding.usage & (NegativeAxis | NegativeStep)) != 0;
      (opposite ? line.back : line.forward).push_back(capitalised(binding.describe()));
    }
    lines.push_back(line);
  }
  return lines;
}

const std::vector<FixedKey>& fixedKeys() {
  static const std::vector<FixedKey> keys = {
      {"Escape", "Pause menu"},
      {"F1", "Cockpit or chase view"},
      {"F4", "Next battle track"},
      {"F8", "Screenshot"},
  };
  return keys;
}

}  // namespace karvossa

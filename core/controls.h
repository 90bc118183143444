// The player's twelve flight actions, kept in controls.dat beside the profile and owned by the profile.
#pragma once

#include <string>

#include "core/input_bindings.h"

namespace karvossa {

class Controls : public InputBindings {
 public:
  // Writes controls.dat into the profile's folder (a path ending in a separator).
  void saveForProfile(const std::string& folder);
};

}  // namespace karvossa

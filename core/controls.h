// The player's control set: input bindings that always hold the twelve flight actions first, in a fixed order,
// and keep a reference to each. Owned by the profile and kept in controls.dat in the profile's folder; the
// default controls.dat of the data set supplies the bindings of a new profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/input_bindings.h"

namespace karvossa {

class Controls : public InputBindings {
 public:
  static constexpr const char* kFileName = "controls.dat";

  Controls();

  // The default controls.dat through the search roots, with its device settings.
  void loadDefaults();
  // The default controls.dat's bindings alone.
  void loadDefaultBindings();
  // The profile's own file (the folder ends in a separator), else the defaults. A file that is damaged or
  // cannot be read is logged and kept as it is until the player changes a control.
  void loadForProfile(const std::string& folder);
  // The saves that come with the profile's leave a kept file alone while the defaults taken in its place are
  // unchanged; an Accept on the control screens writes what they show.
  enum SaveMode : int { UnlessKept, Always };
  // Writes controls.dat into the profile's folder as the mode says. False when the write failed (logged, and
  // errno holds the cause); true when written or left alone.
  bool saveForProfile(const std::string& folder, SaveMode mode = UnlessKept);

  InputAction& fire;
  InputAction& special;
  InputAction& yaw;
  InputAction& pitch;
  InputAction& roll;
  InputAction& throttle;
  InputAction& stop;
  InputAction& boost;
  InputAction& lookHoriz;
  InputAction& lookVert;
  InputAction& lookBehind;
  InputAction& lockTarget;

 private:
  std::string keptDamagedFile_;
  std::vector<std::uint8_t> defaultsInItsPlace_;
};

}  // namespace karvossa

#include "core/controls.h"

namespace karvossa {

Controls::Controls()
    : fire(findOrCreateAction("Fire")),
      special(findOrCreateAction("Special")),
      yaw(findOrCreateAction("Yaw")),
      pitch(findOrCreateAction("Pitch")),
      roll(findOrCreateAction("Roll")),
      throttle(findOrCreateAction("Throttle")),
      stop(findOrCreateAction("Stop")),
      boost(findOrCreateAction("Boost")),
      lookHoriz(findOrCreateAction("LookHoriz")),
      lookVert(findOrCreateAction("LookVert")),
      lookBehind(findOrCreateAction("LookBehind")),
      lockTarget(findOrCreateAction("LockTarget")) {}

void Controls::loadDefaults() { load(kFileName, DevicesAndBindings); }

void Controls::loadDefaultBindings() { load(kFileName, BindingsOnly); }

void Controls::loadForProfile(const std::string& folder) {
  const std::string path = folder + kFileName;
  keptDamagedFile_.clear();
  const LoadResult result =
      load(path, DevicesAndBindings, "The default controls are used, and the file is kept until a control is changed.");
  if (result == Loaded) return;
  loadDefaults();
  if (result == Damaged) {
    keptDamagedFile_ = path;
    defaultsInItsPlace_ = encode();
  }
}

bool Controls::saveForProfile(const std::string& folder, SaveMode mode) {
  const std::string path = folder + kFileName;
  if (mode == UnlessKept && path == keptDamagedFile_ && encode() == defaultsInItsPlace_) return true;
  if (!save(path)) return false;
  keptDamagedFile_.clear();
  return true;
}

}  // namespace karvossa

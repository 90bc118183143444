#include "core/controls.h"

namespace karvossa {
namespace {

constexpr const char* kFileName = "controls.dat";

}  // namespace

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
  if (!load(folder + kFileName, DevicesAndBindings)) loadDefaults();
}

void Controls::saveForProfile(const std::string& folder) { save(folder + kFileName); }

}  // namespace karvossa

/*
 * Creates a LaunchBay in the carrier's own world and attaches it at the given offset and rotation.
 */
#include "campaign/launch_bay_attachment.h"

#include "weapons/launch_bay.h"
#include "world/ship.h"

namespace karvossa {

WorldObject* createLaunchBay(Ship& carrier, Vector3 offset, const Matrix3& rotation) {
  auto* bay = new LaunchBay(carrier.world(), carrier);
  bay->setAttachment(offset, rotation);
  return bay;
}

}  // namespace karvossa

// The launch bay model shown on the carrier around the player's bay while the player's squad launches.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class Ship;
class WorldObject;

// A new bay object on `carrier` at `offset` and `rotation` in the carrier's body frame, or null when none can be
// shown. The World owns it; it removes itself once the carrier moves.
WorldObject* createLaunchBay(Ship& carrier, Vector3 offset, const Matrix3& rotation);

}  // namespace karvossa

// Where to aim a projectile of speed s at a target: `relative` is the target's position minus the shot's origin,
// `velocity` the target's. The result is relative to the origin: the point where the target and the projectile
// meet, or, when the projectile cannot catch the target, where the target will be one second later.
#pragma once

#include "base/vector.h"

namespace karvossa {

Vector3 interceptPoint(Vector3 relative, Vector3 velocity, float projectileSpeed);

}  // namespace karvossa

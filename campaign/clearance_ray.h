// Clearing spheres along a ray: how far something setting out from an origin along a unit direction must go to
// pass beyond the far side of every sphere its ray meets. Spreading a group of bodies apart (enemy formations,
// reinforcement groups) and finding the edge of the battle both walk such rays.
#pragma once

#include <vector>

#include "base/vector.h"

namespace karvossa {

struct PlacedSphere {
  Vector3 centre;
  float radius = 0;
};

// The distance along the unit `direction` from the origin beyond which a point is `clearance` or more from
// `centre`, on the far side; 0 when the ray passes farther off or the centre lies behind the origin.
float distanceToClear(Vector3 direction, Vector3 centre, float clearance);

// The clearance kept between two bodies of a spread group with these radii.
float clearanceBetween(float first, float second);

// How far along `direction` a body of `radius` must go to keep its clearance from every placed body ahead of the
// origin; 0 when its ray meets none.
float clearDistance(const std::vector<PlacedSphere>& placed, Vector3 direction, float radius);

}  // namespace karvossa

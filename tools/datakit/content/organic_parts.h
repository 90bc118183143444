// Organic parts for the ship generators: segmented bodies, curved horns, ellipsoid bulbs and ribbed blades.
// Each is drawn into the Shaper's current group as closed parts, so they overlap freely.
#pragma once

#include <functional>
#include <vector>

#include "base/vector.h"
#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

// The body's cross-section at t along its length (0 the front, 1 the back).
struct BodyProfile {
  float halfWidth;
  float halfHeight;
  float centreY;
};

// A body along z from front to back made of `count` segments that swell between pinched joints.
void segmentedBody(Shaper& s, float front, float back, int count, float pinch,
                   const std::function<BodyProfile(float)>& profile);

// An ellipsoid with the given semi-axes.
void bulb(Shaper& s, Vector3 centre, Vector3 radii, int segments);

// A horn from its base to its point, bowed sideways (x) and up (y) by the given amounts at its middle,
// tapering from the base radius to the point. The point must lie ahead of (smaller z than) the base.
void horn(Shaper& s, Vector3 base, Vector3 point, float radius, float bowX, float bowY);

// A blade over an outline (a across, b along z) from the root, tilted up by `dihedral` radians about z,
// with ribs from a hub near the root out to each outline point after the first.
void ribbedBlade(Shaper& s, Vector3 root, float dihedral, const std::vector<Vector2>& outline, float thickness,
                 float ribRadius);

}  // namespace karvossa

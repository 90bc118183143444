// Crystalline parts for the ship generators: faceted spindles along any axis and rings of faceted bars.
// Each is drawn into the Shaper's current group as closed parts, so they overlap freely.
#pragma once

#include <vector>

#include "base/vector.h"
#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

// A cross-section of a spindle: its share of the way from the start to the end and its radius.
struct Facet {
  float share;
  float radius;
};

// A prism of `facets` sides from start to end through the given sections; a section of radius 0 at either
// end is a point, otherwise that end is capped flat. `up` turns the facets so that one faces it.
void spindle(Shaper& s, Vector3 start, Vector3 end, const std::vector<Facet>& sections, int facets,
             Vector3 up = {0, 1, 0});

// A crystal pointed at both ends, widest at `waist` (share of the way from start to end).
void crystal(Shaper& s, Vector3 start, Vector3 end, float radius, float waist, int facets);

// A ring of `pieces` straight square bars around the axis through centre, of the given radius and bar half
// thickness; the bars overlap at the joints.
void crystalRing(Shaper& s, Vector3 centre, Vector3 axis, float radius, float thickness, int pieces);

// The joints of such a ring, the first at angle 0 from `reference` (a direction across the axis).
std::vector<Vector3> ringJoints(Vector3 centre, Vector3 axis, Vector3 reference, float radius, int pieces);

}  // namespace karvossa

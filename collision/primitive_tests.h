// The leaf and node tests the colliders are built from, public so that brute-force checks can run the very
// same leaf tests over every triangle. Box tests shrink the separation they measure by a few parts in 10^5, so
// a tree never rejects a box whose triangle the exact leaf test would accept.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

// Ray (unit direction) against triangle p0 p1 p2. With `cull`, only a triangle whose winding faces the ray
// counts: det = (p1 - p0) . (direction x (p2 - p0)) must exceed 1e-6; without, |det| must. On a hit in
// [0, maxDistance] writes the distance and the barycentric weights u (of p1) and v (of p2).
bool rayHitsTriangle(Vector3 origin, Vector3 direction, float maxDistance, Vector3 p0, Vector3 p1, Vector3 p2,
                     bool cull, float& distance, float& u, float& v);

// The segment centre +- half against the box centre +- extents.
bool segmentOverlapsBox(Vector3 segmentCentre, Vector3 segmentHalf, Vector3 boxCentre, Vector3 boxExtents);

// The point against the box centre +- extents, within `radius`.
bool sphereOverlapsBox(Vector3 centre, float radiusSquared, Vector3 boxCentre, Vector3 boxExtents);

// Box A (axis aligned, half extents a) against box B (half extents b) whose centre lies at `offset` from A's and
// whose axes are the columns of `rotation`, all in A's frame; `absRotation` holds the absolute values of
// `rotation` (plus a little for parallel edges). All fifteen separating axes are tried.
bool boxesOverlap(Vector3 a, Vector3 offset, const Matrix3& rotation, const Matrix3& absRotation, Vector3 b);

// The absolute values of a rotation's elements, each raised by 1e-6 so that near-parallel edges cannot fake a
// separating axis.
Matrix3 absoluteWithMargin(const Matrix3& rotation);

// Triangle q0 q1 q2 against the box at the origin with half extents `extents` and the coordinate axes as its
// axes (the triangle already in the box's frame): thirteen separating axes; touching counts as overlap.
bool triangleOverlapsBox(Vector3 q0, Vector3 q1, Vector3 q2, Vector3 extents);

}  // namespace karvossa

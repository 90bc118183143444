/*
 * Holds the overlap and hit tests that the tree walks call at nodes and leaves. The box tests look
 * for an axis on which the two shapes are apart, and report overlap when none of the tried axes
 * separates them. Node tests scale the measured separation by kShrink and so err towards overlap,
 * which costs a few extra visits but loses no hit; the leaf tests do without it.
 */
#include "collision/primitive_tests.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

namespace {

// A measured separation is multiplied by this before it is compared with the summed radii.
constexpr float kShrink = 1.0f - 2e-5f;
constexpr float kDeterminantEpsilon = 1e-6f;

Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// Solves for the distance and both weights with cross products. For p0 = (0,0,0), p1 = (1,0,0), p2
// = (0,1,0) and a ray from (0.25,0.25,3) along (0,0,-1), det is 1, u and v are 0.25 and the
// distance is 3.
bool rayHitsTriangle(Vector3 origin, Vector3 direction, float maxDistance, Vector3 p0, Vector3 p1, Vector3 p2,
                     bool cull, float& distance, float& u, float& v) {
  const Vector3 edge1 = p1 - p0;
  const Vector3 edge2 = p2 - p0;
  const Vector3 p = cross(direction, edge2);
  const float det = dot(edge1, p);
  const Vector3 toOrigin = origin - p0;
  const Vector3 q = cross(toOrigin, edge1);
  float hitU, hitV, hitDistance;
  if (cull) {
    // Written as a negated comparison so that a NaN determinant is rejected too, as are rays
    // parallel to the triangle.
    if (!(det > kDeterminantEpsilon)) return false;
    hitU = dot(toOrigin, p);
    // The weights are still scaled by det here, so they are compared with det instead of 1; the
    // division waits until the hit is known to lie inside.
    if (hitU < 0 || hitU > det) return false;
    hitV = dot(direction, q);
    if (hitV < 0 || hitU + hitV > det) return false;
    const float inverse = 1.0f / det;
    hitDistance = dot(edge2, q) * inverse;
    hitU *= inverse;
    hitV *= inverse;
  } else {
    // Either sign of det is accepted, so the division comes first: it gives the weights their true
    // sign before the range checks.
    if (!(std::fabs(det) > kDeterminantEpsilon)) return false;
    const float inverse = 1.0f / det;
    hitU = dot(toOrigin, p) * inverse;
    if (hitU < 0 || hitU > 1) return false;
    hitV = dot(direction, q) * inverse;
    if (hitV < 0 || hitU + hitV > 1) return false;
    hitDistance = dot(edge2, q) * inverse;
  }
  // The outputs are written only past this point, so a miss leaves the caller's values alone.
  if (hitDistance < 0 || hitDistance > maxDistance) return false;
  distance = hitDistance;
  u = hitU;
  v = hitV;
  return true;
}

bool segmentOverlapsBox(Vector3 segmentCentre, Vector3 segmentHalf, Vector3 boxCentre, Vector3 boxExtents) {
  const Vector3 d = segmentCentre - boxCentre;
  const Vector3 f = absolute(segmentHalf);
  const Vector3& e = boxExtents;
  // With kShrink a gap of 1000 counts as 999.98, so rounding cannot separate shapes that just
  // touch.
  if (std::fabs(d.x) * kShrink > e.x + f.x) return false;
  if (std::fabs(d.y) * kShrink > e.y + f.y) return false;
  if (std::fabs(d.z) * kShrink > e.z + f.z) return false;
  const Vector3& h = segmentHalf;
  // These three axes are the box axes crossed with the segment. The segment has no width along
  // them, so only the box adds a radius.
  if (std::fabs(d.y * h.z - d.z * h.y) * kShrink > e.y * f.z + e.z * f.y) return false;
  if (std::fabs(d.z * h.x - d.x * h.z) * kShrink > e.x * f.z + e.z * f.x) return false;
  if (std::fabs(d.x * h.y - d.y * h.x) * kShrink > e.x * f.y + e.y * f.x) return false;
  return true;
}

bool sphereOverlapsBox(Vector3 centre, float radiusSquared, Vector3 boxCentre, Vector3 boxExtents) {
  // A negative component means the centre lies within that slab and adds no distance. For extents
  // (1,1,1) and an offset of (3,0.5,1) this is (2,-0.5,0), a squared distance of 4.
  const Vector3 d = absolute(centre - boxCentre) - boxExtents;
  const Vector3 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f)};
  return lengthSquared(outside) * kShrink <= radiusSquared;
}

Matrix3 absoluteWithMargin(const Matrix3& rotation) {
  const Vector3 margin(1e-6f);
  return {absolute(rotation.c0) + margin, absolute(rotation.c1) + margin, absolute(rotation.c2) + margin};
}

bool boxesOverlap(Vector3 a, Vector3 offset, const Matrix3& rotation, const Matrix3& absRotation, Vector3 b) {
  // r(i, j) is component i of B's axis j in A's frame.
  const auto r = [&](int i, int j) { return rotation.column(j)[i]; };
  const auto ar = [&](int i, int j) { return absRotation.column(j)[i]; };
  // A's face axes: A reaches a[i] along its own axis, and B's reach is its extents projected onto
  // it.
  for (int i = 0; i < 3; ++i) {
    const float rb = ar(i, 0) * b.x + ar(i, 1) * b.y + ar(i, 2) * b.z;
    if (std::fabs(offset[i]) * kShrink > a[i] + rb) return false;
  }
  // B's face axes, with the roles exchanged.
  for (int j = 0; j < 3; ++j) {
    const float ra = dot(absRotation.column(j), a);
    if (std::fabs(dot(rotation.column(j), offset)) * kShrink > ra + b[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // The axis is A's axis i crossed with B's axis j, perpendicular to both, so a[i] and b[j]
      // add nothing. It is not normalised, which is harmless because both sides scale alike.
      const float ra = a[i1] * ar(i2, j) + a[i2] * ar(i1, j);
      const float rb = b[j1] * ar(i, j2) + b[j2] * ar(i, j1);
      if (std::fabs(offset[i2] * r(i1, j) - offset[i1] * r(i2, j)) * kShrink > ra + rb) return false;
    }
  }
  return true;
}

bool triangleOverlapsBox(Vector3 q0, Vector3 q1, Vector3 q2, Vector3 extents) {
  for (int axis = 0; axis < 3; ++axis) {
    const float low = std::min({q0[axis], q1[axis], q2[axis]});
    const float high = std::max({q0[axis], q1[axis], q2[axis]});
    // The comparisons are strict so that touching counts: corners at x = 1, 2 and 3 still pass
    // against an extent of 1.
    if (low > extents[axis] || high < -extents[axis]) return false;
  }

  const Vector3 edges[3] = {q1 - q0, q2 - q1, q0 - q2};
  const Vector3 normal = cross(edges[0], edges[1]);
  // The triangle's plane against the box. A triangle without area has a zero normal, which rejects
  // nothing and leaves the decision to the other axes.
  if (std::fabs(dot(normal, q0)) > dot(absolute(normal), extents)) return false;

  // Each edge crossed with each box axis: the corners' and the box's projections onto that axis.
  for (const Vector3& edge : edges) {
    for (int axis = 0; axis < 3; ++axis) {
      Vector3 unit;
      unit[axis] = 1;
      const Vector3 l = cross(unit, edge);
      const float d0 = dot(l, q0);
      const float d1 = dot(l, q1);
      const float d2 = dot(l, q2);
      const float radius = dot(absolute(l), extents);
      // An edge parallel to the box axis gives a zero l, for which all projections and the radius
      // are 0, so it never separates.
      if (std::min({d0, d1, d2}) > radius || std::max({d0, d1, d2}) < -radius) return false;
    }
  }
  return true;
}

}  // namespace karvossa

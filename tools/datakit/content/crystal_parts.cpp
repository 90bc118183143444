/*
 * Builds faceted solids in the Shaper's mesh from rings of vertices set around a line. spindle
 * does the meshing: it picks two directions across its axis, places a ring or a single point for
 * each section, joins neighbouring sections with side facets and caps the ends that are not
 * points. crystal calls it with two pointed ends, while crystalRing takes the corners from
 * ringJoints and lays a four-sided spindle along each chord between them.
 */
#include "tools/datakit/content/crystal_parts.h"

#include <cmath>
#include <numbers>

namespace karvossa {

namespace {

// Two unit directions across the axis, the second as near to `up` as the axis allows.
void acrossAxis(Vector3 axis, Vector3 up, Vector3& u, Vector3& v) {
  Vector3 hint = up - axis * dot(up, axis);
  // An up parallel to the axis leaves nothing across it to normalise, so a world axis stands in:
  // Y, or X once the axis itself lies close to Y.
  if (length(hint) < 1e-4f) hint = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  v = (hint - axis * dot(hint, axis)).normalized();
  u = cross(v, axis).normalized();
}

}  // namespace

void spindle(Shaper& s, Vector3 start, Vector3 end, const std::vector<Facet>& sections, int facets, Vector3 up) {
  const Vector3 axis = (end - start).normalized();
  Vector3 u, v;
  acrossAxis(axis, up, u, v);
  MeshBuilder& mesh = s.mesh;
  mesh.beginPart();
  std::vector<std::vector<uint32_t>> rings;
  std::vector<Vector3> centres;
  for (const Facet& f : sections) {
    const Vector3 centre = start + (end - start) * f.share;
    centres.push_back(centre);
    std::vector<uint32_t> ring;
    // A point adds one vertex only, and the steps below tell a point from a ring by that size.
    if (f.radius <= 0) {
      ring.push_back(mesh.vertex(centre));
    } else {
      for (int j = 0; j < facets; ++j) {
        // Half a step of rotation puts a flat facet, not an edge, towards `up`.
        const float a = 2 * std::numbers::pi_v<float> * (static_cast<float>(j) + 0.5f) / static_cast<float>(facets);
        // The radius reaches the corners; the middle of a facet lies nearer, at about 0.71 of it
        // with four facets.
        ring.push_back(mesh.vertex(centre + (u * std::cos(a) + v * std::sin(a)) * f.radius));
      }
    }
    rings.push_back(ring);
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    for (int j = 0; j < facets; ++j) {
      const int next = (j + 1) % facets;
      const auto at = [&](size_t r, int i) { return rings[r][rings[r].size() == 1 ? 0 : static_cast<size_t>(i)]; };
      // Facet j runs from corner angle j + 0.5 to j + 1.5, so its middle is at j + 1: with four
      // facets, facet 0 spans 45 to 135 degrees and faces 90, which is v.
      const float a = 2 * std::numbers::pi_v<float> * (static_cast<float>(j) + 1) / static_cast<float>(facets);
      const Vector3 outward = u * std::cos(a) + v * std::sin(a);
      if (rings[k].size() == 1) {
        mesh.triangleFacing(at(k, 0), at(k + 1, j), at(k + 1, next), outward);
      } else if (rings[k + 1].size() == 1) {
        mesh.triangleFacing(at(k, j), at(k, next), at(k + 1, 0), outward);
      } else {
        mesh.quadFacing(at(k, j), at(k, next), at(k + 1, next), at(k + 1, j), outward);
      }
    }
  }
  for (size_t end : {size_t{0}, rings.size() - 1}) {
    // The side triangles meeting at a point already close that end.
    if (rings[end].size() == 1) continue;
    const uint32_t centre = mesh.vertex(centres[end]);
    const Vector3 outward = end == 0 ? axis * -1.0f : axis;
    for (int j = 0; j < facets; ++j) mesh.triangleFacing(centre, rings[end][j], rings[end][(j + 1) % facets], outward);
  }
  mesh.endPart();
}

void crystal(Shaper& s, Vector3 start, Vector3 end, float radius, float waist, int facets) {
  spindle(s, start, end, {{0, 0}, {waist, radius}, {1, 0}}, facets);
}

std::vector<Vector3> ringJoints(Vector3 centre, Vector3 axis, Vector3 reference, float radius, int pieces) {
  const Vector3 a = axis.normalized();
  // The reference must not run along the axis, since there is no fallback here as in acrossAxis.
  const Vector3 u = (reference - a * dot(reference, a)).normalized();
  const Vector3 v = cross(a, u);
  std::vector<Vector3> joints;
  for (int i = 0; i < pieces; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(pieces);
    joints.push_back(centre + (u * std::cos(angle) + v * std::sin(angle)) * radius);
  }
  return joints;
}

void crystalRing(Shaper& s, Vector3 centre, Vector3 axis, float radius, float thickness, int pieces) {
  const Vector3 a = axis.normalized();
  const Vector3 reference = std::fabs(a.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  const std::vector<Vector3> joints = ringJoints(centre, a, reference, radius, pieces);
  for (int i = 0; i < pieces; ++i) {
    const Vector3 from = joints[static_cast<size_t>(i)];
    // The wrap joins the last joint to the first, which ringJoints does not repeat.
    const Vector3 to = joints[static_cast<size_t>((i + 1) % pieces)];
    const Vector3 along = (to - from).normalized();
    // Overhanging each joint by the bar's thickness closes the gap on the outside of the bend.
    spindle(s, from - along * thickness, to + along * thickness, {{0, thickness}, {1, thickness}}, 4, a);
  }
}

}  // namespace karvossa

/*
 * Builds curved ship parts by turning simple formulas into loft sections, slabs and tubes on the
 * Shaper's mesh. The body, bulb and horn each list cross-sections in order along z, close pointed
 * ends with a tip and hand the list to one loft call. The blade is a slab with separate tubes laid
 * over it. The Shaper's detail level decides how many sections and segments are made and whether
 * the blade gets ribs.
 */
#include "tools/datakit/content/organic_parts.h"

#include <cmath>
#include <numbers>

namespace karvossa {

void segmentedBody(Shaper& s, float front, float back, int count, float pinch,
                   const std::function<BodyProfile(float)>& profile) {
  // A segment needs at least one section between its joints, or the swelling would not show at
  // all.
  const int perSegment = s.fine() ? 4 : 2;
  std::vector<LoftSection> sections = {tip(front, profile(0).centreY)};
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < perSegment; ++j) {
      // The front tip already stands at this z.
      if (k == 0 && j == 0) continue;
      const float share = static_cast<float>(j) / static_cast<float>(perSegment);
      const float t = (static_cast<float>(k) + share) / static_cast<float>(count);
      // Plates swell towards their back edge, where they overlap the next one.
      const float swelling = std::sin(std::numbers::pi_v<float> * std::pow(share, 0.7f));
      // Full pinch at a joint, almost none mid-segment: with pinch 0.2 the factor is 0.8 at share
      // 0 and about 0.99 at share 0.5.
      const float factor = 1 - pinch * (1 - swelling);
      const BodyProfile p = profile(t);
      sections.push_back(section(front + (back - front) * t, p.halfWidth * factor, p.halfHeight * factor, p.centreY));
    }
  }
  sections.push_back(tip(back, profile(1).centreY));
  s.mesh.loft(sections, s.segments(20));
}

// Sections are spaced by equal angles, not equal z, which sets them closer together near the poles
// where the outline curves fastest. The poles themselves are tips, so the loop leaves out both
// ends.
void bulb(Shaper& s, Vector3 centre, Vector3 radii, int segments) {
  const int rings = s.segments(10);
  std::vector<LoftSection> sections = {tip(centre.z - radii.z, centre.y, centre.x)};
  for (int i = 1; i < rings; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
    sections.push_back(
        section(centre.z - radii.z * std::cos(a), radii.x * std::sin(a), radii.y * std::sin(a), centre.y, 2, centre.x));
  }
  sections.push_back(tip(centre.z + radii.z, centre.y, centre.x));
  s.mesh.loft(sections, s.segments(segments));
}

void horn(Shaper& s, Vector3 base, Vector3 point, float radius, float bowX, float bowY) {
  const int steps = s.segments(10);
  std::vector<LoftSection> sections;
  // Runs from the point back to the base, so that z rises from section to section as the loft
  // expects.
  for (int i = steps; i >= 0; --i) {
    const float u = static_cast<float>(i) / static_cast<float>(steps);
    const float bow = std::sin(std::numbers::pi_v<float> * u);
    const Vector3 p = base + (point - base) * u + Vector3(bowX, bowY, 0) * bow;
    if (i == steps) {
      sections.push_back(tip(p.z, p.y, p.x));
    } else {
      // The power below 1 keeps the horn fuller than a cone: halfway along, the radius is still
      // 0.57 of the base.
      const float r = radius * std::pow(1 - u, 0.8f);
      sections.push_back(section(p.z, r, r, p.y, 2, p.x));
    }
  }
  s.mesh.loft(sections, s.segments(10));
}

// Selects its own groups and leaves the last one current, so a caller must choose its group again
// before drawing further parts. The outline must not be empty.
void ribbedBlade(Shaper& s, Vector3 root, float dihedral, const std::vector<Vector2>& outline, float thickness,
                 float ribRadius) {
  const Vector3 across(std::cos(dihedral), std::sin(dihedral), 0);
  const Vector3 along(0, 0, 1);
  s.useFlatHull();
  s.mesh.slab(outline, std::vector<float>(outline.size(), thickness), root, across, along);
  if (!s.medium()) return;
  s.use(kTrim);
  // The hub sits on the root line at the z of the first outline point. Rib ends are drawn 6% back
  // towards it.
  const Vector3 hub = root + along * outline.front().y;
  float reach = 0;
  for (const Vector2& p : outline) reach = std::max(reach, p.x);
  for (size_t i = 1; i < outline.size(); ++i) {
    // Points near the root would give short ribs bunched at the hub: with a reach of 10, those
    // below 3 are passed over.
    if (outline[i].x < 0.3f * reach) continue;
    // Ribs stop short of the edge so that they stay inside the outline.
    const Vector3 end =
        root + across * (outline[i].x * 0.94f) + along * (outline[i].y * 0.94f + outline.front().y * 0.06f);
    s.mesh.tube(hub, end, ribRadius, ribRadius * 0.4f, 6);
  }
}

}  // namespace karvossa

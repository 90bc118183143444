/*
 * Builds closed triangle solids and turns them into one detail level of a model file. The shape
 * methods store points through vertex() and triangles in the current group, wound clockwise as
 * seen from outside, between beginPart() and endPart(), which throws if the solid is open or
 * inside out. Tubes and lofts share one ring-building routine, plain boxes are grid boxes without
 * pockets, and wings and fins are slabs. Mirroring is applied as points and triangles are stored,
 * so shapes are described unmirrored. build() reads the collected lists, projects texture
 * coordinates by each triangle's direction and leaves the builder unchanged.
 */
#include "tools/datakit/content/mesh_builder.h"

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace karvossa {

namespace {

// The frame a loft is built in: local (x, y, z) goes to origin + u x + v y + w z.
struct Frame {
  Vector3 origin;
  Vector3 u{1, 0, 0};
  Vector3 v{0, 1, 0};
  Vector3 w{0, 0, 1};

  Vector3 point(Vector3 p) const { return origin + u * p.x + v * p.y + w * p.z; }
  Vector3 direction(Vector3 d) const { return u * d.x + v * d.y + w * d.z; }
};

// An exponent of 2 gives the cosine back, and a larger one pushes points towards a box: with 4,
// 0.25 becomes 0.5. The power is taken of the absolute value, as a negative base with a fractional
// exponent gives NaN, and the sign is put back.
float superellipse(float cosine, float exponent) {
  return std::copysign(std::pow(std::fabs(cosine), 2.0f / exponent), cosine);
}

// Such a section becomes a single vertex, and the side faces next to it become triangles.
bool isTip(const LoftSection& s) { return s.halfWidth <= 0 || s.halfHeight <= 0; }

}  // namespace

// The new group takes the triangles added until the next call. The returned index counts groups in
// the builder; build() drops empty ones, so places in the built level may differ.
uint32_t MeshBuilder::addGroup(uint32_t material, float smoothingAngle) {
  ModelFileGroup group;
  group.material = material;
  group.smoothingAngle = smoothingAngle;
  groups_.push_back(group);
  group_ = static_cast<uint32_t>(groups_.size() - 1);
  return group_;
}

void MeshBuilder::beginPart() { partStart_ = triangles_.size(); }

uint32_t MeshBuilder::vertex(Vector3 p) {
  if (mirror_) p.x = -p.x;
  positions_.push_back(p);
  return static_cast<uint32_t>(positions_.size() - 1);
}

// Orders the corners by itself; outward is given unmirrored and needs only to lie on the right
// side of the triangle. With a at the origin, b on +x and c on +y, n points along +z, so for an
// outward of +z b and c are swapped.
void MeshBuilder::triangleFacing(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
  if (mirror_) outward.x = -outward.x;
  const Vector3 n = cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
  // Counter-clockwise seen from outside would make n point outward.
  if (dot(n, outward) > 0) std::swap(b, c);
  // Must come before the push, because it sets group_ to the default group.
  if (groups_.empty()) addGroup(0, 0);
  triangles_.push_back({a, b, c, group_});
}

// Takes the order as given, which has to be clockwise from outside before mirroring.
void MeshBuilder::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
  // Mirroring turns clockwise into counter-clockwise.
  if (mirror_) std::swap(b, c);
  if (groups_.empty()) addGroup(0, 0);
  triangles_.push_back({a, b, c, group_});
}

void MeshBuilder::quadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
  triangleFacing(a, b, c, outward);
  triangleFacing(a, c, d, outward);
}

// A solid is closed when each directed edge occurs once and its reverse once. Edges are compared
// by vertex index, not position, so shapes must reuse indices where faces meet; two vertices at
// the same point count as a gap. A part without triangles has volume 0 and throws as well.
void MeshBuilder::endPart() {
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  double volume = 0;
  for (size_t i = partStart_; i < triangles_.size(); ++i) {
    const Triangle& t = triangles_[i];
    for (auto edge : {std::pair(t.a, t.b), std::pair(t.b, t.c), std::pair(t.c, t.a)}) ++edges[edge];
    // Sums six times the signed volume, of which only the sign is used. It is independent of where
    // the origin lies only for a closed surface, which is why the edges are checked first.
    volume += dot(positions_[t.a], cross(positions_[t.b], positions_[t.c]));
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) {
      const Vector3 a = positions_[edge.first];
      const Vector3 b = positions_[edge.second];
      throw std::logic_error("open part at edge (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " +
                             std::to_string(a.z) + ") - (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " +
                             std::to_string(b.z) + ")");
    }
  }
  // Clockwise seen from outside makes every triangle's right-handed normal point inward.
  if (volume >= 0) throw std::logic_error("part wound inside out");
  partStart_ = triangles_.size();
}

namespace {

void loftInFrame(MeshBuilder& builder, const std::vector<LoftSection>& sections, int segments, const Frame& frame) {
  if (sections.size() < 2) throw std::logic_error("a loft needs two sections");
  builder.beginPart();
  std::vector<std::vector<uint32_t>> rings;
  std::vector<std::vector<Vector3>> local;
  for (const LoftSection& s : sections) {
    std::vector<uint32_t> ring;
    std::vector<Vector3> points;
    const int count = isTip(s) ? 1 : segments;
    for (int j = 0; j < count; ++j) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
      Vector3 p(s.centreX, s.centreY, s.z);
      if (!isTip(s)) {
        p.x += s.halfWidth * superellipse(std::cos(angle), s.roundness);
        p.y += s.halfHeight * superellipse(std::sin(angle), s.roundness);
      }
      points.push_back(p);
      ring.push_back(builder.vertex(frame.point(p)));
    }
    rings.push_back(ring);
    local.push_back(points);
  }
  for (size_t k = 0; k + 1 < sections.size(); ++k) {
    const Vector3 axis((sections[k].centreX + sections[k + 1].centreX) / 2,
                       (sections[k].centreY + sections[k + 1].centreY) / 2, 0);
    for (int j = 0; j < segments; ++j) {
      const int next = (j + 1) % segments;
      const auto at = [&](size_t ring, int index) { return rings[ring].size() == 1 ? 0 : index; };
      const Vector3 mid =
          (local[k][at(k, j)] + local[k][at(k, next)] + local[k + 1][at(k + 1, j)] + local[k + 1][at(k + 1, next)]) / 4;
      Vector3 outward = mid - axis;
      outward.z = 0;
      const Vector3 worldOutward = frame.direction(outward);
      if (rings[k].size() == 1 && rings[k + 1].size() == 1) throw std::logic_error("two tips in a row");
      if (rings[k].size() == 1) {
        builder.triangleFacing(rings[k][0], rings[k + 1][j], rings[k + 1][next], worldOutward);
      } else if (rings[k + 1].size() == 1) {
        builder.triangleFacing(rings[k][j], rings[k][next], rings[k + 1][0], worldOutward);
      } else {
        builder.quadFacing(rings[k][j], rings[k][next], rings[k + 1][next], rings[k + 1][j], worldOutward);
      }
    }
  }
  for (size_t end : {size_t{0}, sections.size() - 1}) {
    if (rings[end].size() == 1) continue;
    const LoftSection& s = sections[end];
    // The fan's rim reuses the ring's indices, so its edges pair with those of the sides; a tip is
    // closed already and needs no fan.
    const uint32_t centre = builder.vertex(frame.point({s.centreX, s.centreY, s.z}));
    // The ends face away from the loft, whichever way along z its sections run.
    const bool ascending = sections.back().z > sections.front().z;
    // Sections from z = 0 to 5 give -1 for the first end and 1 for the last; from 5 to 0 the signs
    // swap.
    const Vector3 outward = frame.direction({0, 0, (end == 0) == ascending ? -1.0f : 1.0f});
    for (int j = 0; j < segments; ++j) {
      builder.triangleFacing(centre, rings[end][j], rings[end][(j + 1) % segments], outward);
    }
  }
  builder.endPart();
}

}  // namespace

void MeshBuilder::loft(const std::vector<LoftSection>& sections, int segments) {
  loftInFrame(*this, sections, segments, Frame{});
}

void MeshBuilder::tube(Vector3 start, Vector3 end, float startRadius, float endRadius, int segments) {
  Frame frame;
  frame.origin = start;
  frame.w = (end - start).normalized();
  // The helper axis must not run nearly along w, or the cross product would shrink towards zero; a
  // steep tube takes x instead of y.
  const Vector3 helper = std::fabs(frame.w.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  frame.u = cross(helper, frame.w).normalized();
  frame.v = cross(frame.w, frame.u);
  const float span = length(end - start);
  // Roundness 2 makes circles. One radius of 0 gives a cone; two would throw for two tips in a
  // row.
  loftInFrame(*this, {{0, startRadius, startRadius, 0, 0, 2}, {span, endRadius, endRadius, 0, 0, 2}}, segments, frame);
}

void MeshBuilder::box(Vector3 minimum, Vector3 maximum) {
  gridBox({minimum.x, maximum.x}, {minimum.y, maximum.y}, {minimum.z, maximum.z}, {});
}

// Faces are tiled by the cells between neighbouring planes, whose coordinates must ascend, as the
// last plane is taken as the positive side.
void MeshBuilder::gridBox(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& zs,
                          const std::vector<BoxPocket>& pockets) {
  const std::vector<float>* planes[3] = {&xs, &ys, &zs};
  std::map<std::tuple<size_t, size_t, size_t>, uint32_t> grid;
  // Shares one vertex per grid point between cells and faces; without it endPart() would find open
  // edges.
  const auto gridVertex = [&](size_t i[3]) {
    const auto key = std::make_tuple(i[0], i[1], i[2]);
    const auto found = grid.find(key);
    if (found != grid.end()) return found->second;
    const uint32_t index = vertex({xs[i[0]], ys[i[1]], zs[i[2]]});
    grid.emplace(key, index);
    return index;
  };
  const auto axisVector = [](int axis, float length) {
    Vector3 v;
    v[axis] = length;
    return v;
  };
  beginPart();
  for (int a = 0; a < 3; ++a) {
    // The other two axes follow in cycle, which fixes what a pocket's cells mean: on axis 1, cellB
    // counts along z and cellC along x.
    const int b = (a + 1) % 3;
    const int c = (a + 2) % 3;
    for (int side = 0; side < 2; ++side) {
      const Vector3 outward = axisVector(a, side ? 1.0f : -1.0f);
      for (size_t ib = 0; ib + 1 < planes[b]->size(); ++ib) {
        for (size_t ic = 0; ic + 1 < planes[c]->size(); ++ic) {
          uint32_t corner[4];
          Vector3 local[4];
          const size_t offsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
          for (int k = 0; k < 4; ++k) {
            size_t index[3];
            index[a] = side ? planes[a]->size() - 1 : 0;
            index[b] = ib + offsets[k][0];
            index[c] = ic + offsets[k][1];
            corner[k] = gridVertex(index);
            local[k] = {xs[index[0]], ys[index[1]], zs[index[2]]};
          }
          const BoxPocket* pocket = nullptr;
          for (const BoxPocket& p : pockets) {
            if (p.axis == a && p.side == side && p.cellB == static_cast<int>(ib) && p.cellC == static_cast<int>(ic)) {
              pocket = &p;
            }
          }
          if (!pocket) {
            quadFacing(corner[0], corner[1], corner[2], corner[3], outward);
            continue;
          }
          uint32_t inner[4];
          // These vertices belong to the pocket alone and so bypass the grid. The depth has to
          // stay below the box's size along a, since endPart() does not look for faces that cross.
          for (int k = 0; k < 4; ++k) inner[k] = vertex(local[k] - outward * pocket->depth);
          // Walls face into the recess: the wall on a cell's low edge faces up that axis.
          const Vector3 wallFacing[4] = {axisVector(c, 1), axisVector(b, -1), axisVector(c, -1), axisVector(b, 1)};
          for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            quadFacing(corner[k], corner[n], inner[n], inner[k], wallFacing[k]);
          }
          quadFacing(inner[0], inner[1], inner[2], inner[3], outward);
        }
      }
    }
  }
  endPart();
}

void MeshBuilder::slab(const std::vector<Vector2>& outline, const std::vector<float>& halfThickness, Vector3 origin,
                       Vector3 across, Vector3 along) {
  const size_t n = outline.size();
  if (n < 3 || halfThickness.size() != n) throw std::logic_error("a slab needs an outline and its thickness");
  const Vector3 normal = cross(across, along).normalized();
  Vector2 centre;
  float meanThickness = 0;
  for (size_t i = 0; i < n; ++i) {
    centre = centre + outline[i] * (1.0f / static_cast<float>(n));
    meanThickness += halfThickness[i] / static_cast<float>(n);
  }
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = outline[i];
    const Vector2 b = outline[(i + 1) % n];
    // Twice the signed area, of which only the sign is used: the unit square from (0, 0) via (1,
    // 0) and (1, 1) gives 2, and reversed -2.
    area += a.x * b.y - b.x * a.y;
  }
  const auto place = [&](Vector2 p, float offset) { return origin + across * p.x + along * p.y + normal * offset; };
  beginPart();
  std::vector<uint32_t> top(n);
  std::vector<uint32_t> bottom(n);
  for (size_t i = 0; i < n; ++i) {
    // Top and bottom stay separate vertices even at thickness 0, so a sharp edge still closes by
    // index.
    top[i] = vertex(place(outline[i], halfThickness[i]));
    bottom[i] = vertex(place(outline[i], -halfThickness[i]));
  }
  const uint32_t topCentre = vertex(place(centre, meanThickness));
  const uint32_t bottomCentre = vertex(place(centre, -meanThickness));
  for (size_t i = 0; i < n; ++i) {
    const size_t next = (i + 1) % n;
    // The fans follow the outline's own turning, which stays right where the centre does not see an edge.
    if (area > 0) {
      addTriangle(topCentre, top[next], top[i]);
      addTriangle(bottomCentre, bottom[i], bottom[next]);
    } else {
      addTriangle(topCentre, top[i], top[next]);
      addTriangle(bottomCentre, bottom[next], bottom[i]);
    }
    const Vector2 edge = outline[next] - outline[i];
    // Edges face out on the right of a counter-clockwise outline, on the left of a clockwise one.
    const Vector2 side = Vector2(edge.y, -edge.x) * (area > 0 ? 1.0f : -1.0f);
    quadFacing(top[i], top[next], bottom[next], bottom[i], across * side.x + along * side.y);
  }
  endPart();
}

// The cross product of these two axes points along -y, so the slab's top is the wing's underside;
// the thickness is equal on both sides, so the shape does not change.
void MeshBuilder::wing(const std::vector<Vector2>& outlineXZ, const std::vector<float>& halfThickness, float y) {
  slab(outlineXZ, halfThickness, {0, y, 0}, {1, 0, 0}, {0, 0, 1});
}

void MeshBuilder::fin(const std::vector<Vector2>& outlineZY, const std::vector<float>& halfThickness, float x) {
  slab(outlineZY, halfThickness, {x, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

// Works on a copy of the groups, so it can be called again, for instance with another switch
// distance.
ModelFileLevel MeshBuilder::build(float switchDistance) const {
  ModelFileLevel level;
  level.switchDistance = switchDistance;
  level.positions = positions_;
  std::vector<ModelFileGroup> groups = groups_;
  std::map<std::pair<float, float>, uint32_t> texCoordIndex;
  const auto texCoord = [&](float u, float v) {
    // Rounded to 1/1024 of a repeat so shared corners share one entry.
    const std::pair<float, float> key(std::round(u * 1024) / 1024, std::round(v * 1024) / 1024);
    const auto [it, added] = texCoordIndex.emplace(key, static_cast<uint32_t>(level.texCoords.size()));
    if (added) level.texCoords.push_back({key.first, key.second});
    return it->second;
  };
  for (const Triangle& t : triangles_) {
    ModelFileGroup& group = groups[t.group];
    // Its largest component picks the plane to project on. A tie goes to x first and then to y.
    const Vector3 n = cross(positions_[t.b] - positions_[t.a], positions_[t.c] - positions_[t.a]);
    const Vector3 absolute(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z));
    for (uint32_t corner : {t.a, t.b, t.c}) {
      const Vector3 p = positions_[corner] / unitsPerRepeat_;
      group.positionIndices.push_back(corner);
      // Side faces keep v growing downwards, since v = 0 is the picture's top row.
      if (absolute.x >= absolute.y && absolute.x >= absolute.z) {
        group.texCoordIndices.push_back(texCoord(p.z, -p.y));
      } else if (absolute.y >= absolute.z) {
        group.texCoordIndices.push_back(texCoord(p.x, p.z));
      } else {
        group.texCoordIndices.push_back(texCoord(p.x, -p.y));
      }
    }
  }
  for (ModelFileGroup& group : groups) {
    if (!group.positionIndices.empty()) level.groups.push_back(std::move(group));
  }
  return level;
}

}  // namespace karvossa

// Builds one level of detail of a model out of closed parts (lofted hulls, boxes with pockets, tubes,
// wing slabs). Every face is emitted clockwise as seen from the side it faces; endPart() checks that the
// part is closed (each edge shared by exactly two faces, in opposite directions) and encloses a positive
// volume, and throws std::logic_error otherwise, so a generated model is always a closed, outward surface.
// Texture coordinates are a box projection of world position (units per repeat given at construction).
#pragma once

#include <cstdint>
#include <vector>

#include "base/vector.h"
#include "tools/datakit/formats/model_writer.h"

namespace karvossa {

// One cross-section of a lofted hull, across the z axis (sections run monotonically along z). A section
// with zero width or height is a tip.
struct LoftSection {
  float z = 0;
  float halfWidth = 0;
  float halfHeight = 0;
  float centreX = 0;
  float centreY = 0;
  // Superellipse exponent: 2 an ellipse, larger towards a rectangle, 1 a diamond.
  float roundness = 2;
};

// A box cut by the planes xs, ys and zs (ascending, first and last are the faces); a pocket replaces one
// cell of a face by a recess of the given depth.
struct BoxPocket {
  int axis = 0;   // 0 x, 1 y, 2 z: the face's normal axis
  int side = 0;   // 0 the low face, 1 the high face
  int cellB = 0;  // cell index along axis (axis + 1) % 3
  int cellC = 0;  // cell index along axis (axis + 2) % 3
  float depth = 1;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(float unitsPerRepeat) : unitsPerRepeat_(unitsPerRepeat) {}

  // Groups share one material and smoothing angle; parts are added to the current group.
  uint32_t addGroup(uint32_t material, float smoothingAngle);
  void useGroup(uint32_t group) { group_ = group; }
  // Mirrors every following point in x (for the other side of a symmetric ship).
  void setMirrorX(bool mirror) { mirror_ = mirror; }

  void beginPart();
  uint32_t vertex(Vector3 p);
  // A triangle or quad (corners in cyclic order) wound clockwise as seen from `outward`.
  void triangleFacing(uint32_t a, uint32_t b, uint32_t c, Vector3 outward);
  void quadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward);
  void endPart();

  // Closed primitives (each its own part).
  void loft(const std::vector<LoftSection>& sections, int segments);
  void tube(Vector3 start, Vector3 end, float startRadius, float endRadius, int segments);
  void box(Vector3 minimum, Vector3 maximum);
  void gridBox(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& zs,
               const std::vector<BoxPocket>& pockets);
  // A slab over an outline that is star-shaped around its centroid, with a half thickness per outline point.
  // Outline point (a, b) lies at origin + across * a + along * b; the thickness is along their cross product.
  void slab(const std::vector<Vector2>& outline, const std::vector<float>& halfThickness, Vector3 origin,
            Vector3 across, Vector3 along);
  // The common slabs: wings in the xz plane at height y, fins in the zy plane at x.
  void wing(const std::vector<Vector2>& outlineXZ, const std::vector<float>& halfThickness, float y);
  void fin(const std::vector<Vector2>& outlineZY, const std::vector<float>& halfThickness, float x);

  uint32_t triangleCount() const { return static_cast<uint32_t>(triangles_.size()); }
  ModelFileLevel build(float switchDistance) const;

 private:
  // A triangle already wound clockwise seen from outside, in the unmirrored coordinates.
  void addTriangle(uint32_t a, uint32_t b, uint32_t c);

  struct Triangle {
    uint32_t a, b, c;
    uint32_t group;
  };

  float unitsPerRepeat_;
  bool mirror_ = false;
  uint32_t group_ = 0;
  size_t partStart_ = 0;
  std::vector<Vector3> positions_;
  std::vector<Triangle> triangles_;
  std::vector<ModelFileGroup> groups_;
};

}  // namespace karvossa

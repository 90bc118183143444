// The sphere mesh that drawSphere sends: k rings from the equator up to latitude (k - 1) x 90 / k degrees, 4 k
// slices, the lower half mirrored, and two fans closing the poles. Each vertex is relative to the centre and is
// its own normal (length r); the pole normals have unit length. Faces are clockwise seen from outside.
#pragma once

#include <vector>

#include "base/vector.h"

namespace karvossa {

enum class SphereRunKind { QuadStrip, TriangleFan };

struct SphereRun {
  SphereRunKind kind = SphereRunKind::QuadStrip;
  std::vector<Vector3> normals;
  std::vector<Vector3> vertices;
};

inline constexpr int kMaxSphereFineness = 16;

// Fineness is clamped to 1 to 16. Bands first (upper, then lower, per ring), then the bottom and top caps.
std::vector<SphereRun> buildSphereMesh(float radius, int fineness);

}  // namespace karvossa

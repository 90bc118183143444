// A view of an indexed triangle soup: triangle t uses vertices indices[3t], indices[3t+1], indices[3t+2].
// The owner of the arrays keeps them alive and unchanged while a CollisionModel built over them is in use.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace karvossa {

struct MeshInterface {
  uint32_t triangleCount = 0;
  uint32_t vertexCount = 0;
  const uint32_t* indices = nullptr;
  const Vector3* vertices = nullptr;

  // The corners of triangle t in stored order (the winding the colliders cull by).
  void corners(uint32_t t, Vector3& p0, Vector3& p1, Vector3& p2) const {
    p0 = vertices[indices[3 * t]];
    p1 = vertices[indices[3 * t + 1]];
    p2 = vertices[indices[3 * t + 2]];
  }
};

}  // namespace karvossa

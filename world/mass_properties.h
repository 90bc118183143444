// Volume, centre of mass and inertia of the solid bounded by a closed triangle soup (three corners per
// triangle), by the volume-integral method for polyhedra. The volume is positive for triangles wound clockwise
// seen from outside; an open or inside-out soup gives a wrong or negative one, and with a volume at or near 0 the
// centre and inertia are meaningless: the caller checks.
#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

struct MassProperties {
  float volume = 0;
  Vector3 centre;
  // Inertia tensor of the solid for unit mass about `centre` (symmetric).
  Matrix3 inertia{0.0f};
};

MassProperties computeMassProperties(const Vector3* vertices, uint32_t triangleCount);

}  // namespace karvossa

// Volume, centre of mass and inertia of the solid bounded by a triangle soup (three corners per triangle) made
// of closed shells, by the volume-integral method for polyhedra. Where shells overlap, the space they share is
// counted once (the union of the shells). The volume is positive for triangles wound clockwise seen from
// outside; an open or inside-out soup gives a wrong or negative one, and with a volume at or near 0 the centre
// and inertia are meaningless: the caller checks.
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

// Integrals over a solid: t0 of 1 (the volume), t1 of x, y and z, t2 of x^2, y^2 and z^2, tp of xy, yz and zx.
struct VolumeIntegrals {
  double t0 = 0;
  double t1[3] = {0, 0, 0};
  double t2[3] = {0, 0, 0};
  double tp[3] = {0, 0, 0};
};

MassProperties computeMassProperties(const Vector3* vertices, uint32_t triangleCount);

}  // namespace karvossa

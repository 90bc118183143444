// What the surface integrals of a soup of overlapping closed shells count too often: the volume integrals of
// the space that two or more shells cover at once, counted once for each shell beyond the first. Subtracting
// them from the surface integrals gives the integrals of the union of the shells.
//
// Rays along x through a grid over the soup's bounds count signed crossings (shells wound clockwise seen from
// outside); each stretch of a ray covered k > 1 times is integrated exactly along the ray, with weight k - 1,
// and the rays are summed by the midpoint rule across. A soup of one closed surface, or of shells that do not
// overlap, gives exactly zero. A ray whose crossings do not add up (it met an edge exactly) is left out.
#pragma once

#include <cstdint>

#include "base/vector.h"
#include "world/mass_properties.h"

namespace karvossa {

VolumeIntegrals shellOverlapIntegrals(const Vector3* vertices, uint32_t triangleCount);

}  // namespace karvossa

/*
 * Default yes-or-no segment test: runs rayHit and discards the point.
 */
#include "world/collision_shape.h"

namespace karvossa {

bool CollisionShape::segmentTest(const Segment& segment) const {
  Vector3 point;
  return rayHit(segment, point);
}

}  // namespace karvossa

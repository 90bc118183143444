// Oriented box against a CollisionModel: a world-space box (centre, half extents, axes = the columns of
// `rotation`), the model under an optional rigid world matrix. A triangle is touched when it and the box share
// a point, so a box wholly inside a closed mesh touches nothing. Touched triangles come in tree order; with
// first contact on the query stops at the first one.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "collision/collision_model.h"
#include "collision/triangle_collider.h"

namespace karvossa {

struct OrientedBox {
  Vector3 centre;
  Vector3 extents;
  Matrix3 rotation;
};

class OBBCollider : public TriangleCollider {
 public:
  bool collide(const OrientedBox& box, const CollisionModel& model, const Matrix4* world = nullptr);
};

}  // namespace karvossa

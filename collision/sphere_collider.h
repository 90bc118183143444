// Sphere against a CollisionModel: a world-space sphere, the model under an optional rigid world matrix. A
// triangle is touched when its squared distance from the centre is at most the squared radius. The touched
// triangle numbers come in tree order; with first contact on the query stops at the first one.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "collision/collision_model.h"
#include "collision/triangle_collider.h"

namespace karvossa {

class SphereCollider : public TriangleCollider {
 public:
  bool collide(Vector3 centre, float radius, const CollisionModel& model, const Matrix4* world = nullptr);
};

}  // namespace karvossa

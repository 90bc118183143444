// Sphere against a CollisionModel: a world-space sphere, the model under an optional rigid world matrix. A
// triangle is touched when its squared distance from the centre is at most the squared radius. The touched
// triangle numbers come in tree order; with first contact on the query stops at the first one.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/collision_model.h"
#include "core/matrix.h"
#include "core/vector.h"

namespace karvossa {

class SphereCollider {
 public:
  void setFirstContact(bool on) { firstContact_ = on; }

  bool collide(Vector3 centre, float radius, const CollisionModel& model, const Matrix4* world = nullptr);
  bool contactFlag() const { return !touched_.empty(); }
  const std::vector<uint32_t>& touchedTriangles() const { return touched_; }

 private:
  bool visit(uint32_t node);

  bool firstContact_ = false;
  std::vector<uint32_t> touched_;
  const CollisionModel* model_ = nullptr;
  Vector3 centre_;
  float radiusSquared_ = 0;
};

}  // namespace karvossa
